// The journey in headless Chromium against cv-serve and the fake live and game server, in
// Modern at 1280 by 800. Screenshots of every step are kept in test-output/journey/.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startBrowserHarness } from '../browser/serve.js';
import { walkInBrowser } from './browser-form.js';
import { modernSteps } from './journey-steps.js';

let harness;

before(async () => {
  harness = await startBrowserHarness('journey');
});

after(async () => {
  await harness?.close();
});

test('the whole game walked in the browser, in Modern', async () => {
  const { problems } = await walkInBrowser(harness, { face: 'modern', journey: modernSteps, viewport: { width: 1280, height: 800 } });
  assert.deepEqual(problems, []);
});
