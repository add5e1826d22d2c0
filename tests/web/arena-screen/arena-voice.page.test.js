// The Modern arena's "Voice" button beside the ⚙, in headless Chromium against cv-serve and the
// fake servers: it shows only once the server says voice is on and while the player has not
// hidden it; a press asks the server for the channel and shows a refusal's note beside it.
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';
import { answerCommunity } from '../../fakes/fake-community.js';
import { closeLeftPages } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera, readUntil } from './arena-page.js';

const TITLE = "Voice: your team's Discord voice channel for this match (opens Discord in a new tab)";
let harness;
let community;

before(async () => {
  harness = await emberInFortCaldera('arena-voice');
  community = answerCommunity(harness.server);
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

const voiceOn = () => harness.server.broadcast({ type: 'voiceState', flags: 4, json: '{"on":true}' });

test('the Voice button shows once voice is on; a refused press shows the server\'s note beside it', async () => {
  const { context, page, problems, heard } = await enterFortCaldera(harness);
  const button = page.locator('.arena-buttons .voice-wrap .voice-button');
  assert.equal(await button.isVisible(), false, 'no button before the server says voice is on');
  voiceOn();
  await button.waitFor({ state: 'visible' });
  assert.equal(await button.getAttribute('title'), TITLE);
  assert.equal(await button.textContent(), 'Voice');
  community.voiceUrl = null;
  await button.click();
  const note = page.locator('.arena-buttons .voice-note.bad', { hasText: 'Voice is resting.' });
  await note.waitFor({ state: 'visible' });
  assert.equal(heard.messagesOf('voiceAction').length, 1, 'one voiceDo');
  const tabs = await readUntil(async () => context.pages().length, (count) => count === 1);
  assert.equal(tabs, 1, 'the waiting tab was closed');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a player who hid the Voice button does not see it while voice is on', async () => {
  const { context, page, problems } = await enterFortCaldera(harness, {
    setup: () => {
      localStorage.setItem('cv.view.threads', '1');
      localStorage.setItem('cv.voice.hidden', '1');
    },
  });
  voiceOn();
  await page.waitForFunction(() => globalThis.cvApp.client?.voiceOn === true, null, { timeout: 10000 });
  assert.equal(await page.locator('.arena-buttons .voice-button').isVisible(), false);
  assert.deepEqual(problems, []);
  await context.close();
});
