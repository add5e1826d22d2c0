// The journey in headless Chromium against cv-serve and the fake live and game server, in
// Modern and Classic at 1280 by 800 and in Classic Wide at 1920 by 1080. Screenshots of every step are kept in test-output/journey/.
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';
import { closeLeftPages, startBrowserHarness } from '../browser/serve.js';
import { walkInBrowser } from './browser-form.js';
import { classicSteps, modernSteps } from './journey-steps.js';

let harness;

before(async () => {
  harness = await startBrowserHarness('journey');
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

test('the whole game walked in the browser, in Modern', async () => {
  const { problems } = await walkInBrowser(harness, { face: 'modern', journey: modernSteps, viewport: { width: 1280, height: 800 } });
  assert.deepEqual(problems, []);
});

test('the whole game walked in the browser, in Classic', async () => {
  const { problems } = await walkInBrowser(harness, { face: 'classic', journey: classicSteps('classic'), viewport: { width: 1280, height: 800 } });
  assert.deepEqual(problems, []);
});

test('the whole game walked in the browser, in Classic Wide', async () => {
  const { problems } = await walkInBrowser(harness, { face: 'classic-wide', journey: classicSteps('classic-wide'), viewport: { width: 1920, height: 1080 } });
  assert.deepEqual(problems, []);
});
