// A sign-in while the server holds the player's arena place, in headless Chromium against
// cv-serve and the fake game server: Ayla reloads the page during a match (the page asks
// first, unless she turned that off), signs in again and is put back into Fort Caldera with
// Ember without the study or the tavern; once the place has gone she lands in the study as
// always. A dropped connection during a match resumes her where she last reported.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { emberInFortCaldera, enterFortCaldera, untilState } from './arena-page.js';

let harness;

before(async () => {
  harness = await emberInFortCaldera('held-place');
});

after(async () => {
  await harness?.close();
});

/** @param {import('playwright-core').Page} page */
async function signIn(page) {
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
}

test('a reload during a match signs in back into the held arena place', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterFortCaldera(harness);
  try {
    const joins = () => server.received.filter((entry) => entry.message.type === 'enterWorld' && entry.message.worldId !== 0).length;
    const joined = joins();
    /** @type {string[]} */
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.accept();
    });
    await page.reload();
    assert.deepEqual(asked, ['beforeunload'], 'leaving a running match asks first');
    await signIn(page);
    await server.waitFor('resumeSession');
    await page.locator('.arena-screen').waitFor();
    await untilState(page, (state) => state.frames > 2, 'the resumed arena draws');
    assert.equal(await page.locator('.slot-grid').count(), 0, 'the study is not shown');
    assert.equal(joins(), joined, 'no new join: the held place was taken back');
    assert.equal(await page.evaluate(() => globalThis.cvApp.place), 'arena');

    // Once the server has given the place up, the next sign-in shows the study.
    await page.evaluate(() => localStorage.setItem('cv.confirmLeave', 'false'));
    await page.reload();
    assert.deepEqual(asked, ['beforeunload'], 'with the question turned off the page leaves at once');
    const ayla = server.users.get('Ayla');
    for (const deadline = Date.now() + 5000; !ayla.place;) {
      assert.ok(Date.now() < deadline, 'the server held the place after the reload');
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    ayla.place = null;
    await signIn(page);
    await page.locator('.slot-card', { hasText: 'Ember' }).waitFor();
    assert.equal(await page.locator('.arena-screen').count(), 0);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a dropped connection during a match resumes at the place the player last reported', async () => {
  const { server } = harness;
  server.forgetMessages();
  const { context, page, problems } = await enterFortCaldera(harness);
  try {
    const reported = server.messagesOf('moveState').at(-1);
    assert.ok(reported, 'the player reported a place');
    server.dropAll();
    const place = await server.nextMessage('resumeAt', () => true, 20000);
    assert.deepEqual([place.x, place.y, place.z], [reported.x, reported.y, reported.z]);
    assert.equal(place.direction, reported.direction & 4095);
    await server.waitFor('resumeSession');
    await untilState(page, (state) => state.frames > 2, 'the resumed arena draws');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
