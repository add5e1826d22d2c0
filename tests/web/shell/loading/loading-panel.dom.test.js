import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installPage } from '../dom-env.js';
import { FakeClock } from '../../session/fake-clock.js';

const window = installPage({ body: '' });
globalThis.CustomEvent = window.CustomEvent;
const { ArenaLoadingPanel, LOADING_EVENT } = await import('../../../../web/shell/loading/index.js');

test('the panel: percentages, the stall line and its way back, joining, closing and its events', async () => {
  const clock = new FakeClock(0);
  const events = [];
  const listener = (event) => events.push(event.detail);
  globalThis.addEventListener(LOADING_EVENT, listener);
  let cancelled = 0;
  const panel = new ArenaLoadingPanel({ title: 'Fort Caldera', onCancel: () => { cancelled += 1; }, clock });
  const text = (selector) => document.querySelector(selector)?.textContent;
  assert.equal(text('.al-title'), 'Fort Caldera');
  panel.files('map', 3, 10);
  assert.equal(text('.al-percent'), '3%');
  panel.stage('textures', 0.5);
  assert.equal(text('.al-stage'), 'Loading textures…');
  assert.equal(document.querySelector('.al-bar').getAttribute('aria-valuetext'), 'Loading textures… 40%');
  panel.art({ done: false, failed: false, progress: 0.25 });
  assert.equal(text('.al-art'), 'Loading enhanced art… 25% (optional: the original art shows until it is ready)');

  await clock.advance(12500);
  assert.equal(document.querySelector('.al-stall').hidden, false, 'no change for 12 s shows the stall line');
  document.querySelector('.al-back').click();
  assert.equal(cancelled, 1);
  panel.joining(true);
  assert.equal(document.querySelector('.al-stall').hidden, true);
  await clock.advance(20000);
  assert.equal(document.querySelector('.al-stall').hidden, true, 'once joining it stays away');
  document.querySelector('.al-back').click();
  assert.equal(cancelled, 1, 'not cancellable once joining');

  panel.retrying();
  assert.equal(text('.al-stage'), 'Loading textures… (connection trouble, trying again)');
  panel.close();
  assert.equal(panel.isClosed(), true);
  assert.equal(text('.al-stage'), 'Ready');
  assert.ok(document.querySelector('.arena-loading').classList.contains('al-out'));
  await clock.advance(220);
  assert.equal(document.querySelector('.arena-loading'), null);
  assert.equal(clock.timers.size, 0, 'no timer is left');
  assert.equal(events.at(-1).closed, true);
  assert.equal(events.at(-1).finished, true);
  assert.ok(events.some((detail) => detail.retrying === true));
  globalThis.removeEventListener(LOADING_EVENT, listener);

  const failed = new ArenaLoadingPanel({ title: 'X', clock });
  failed.close(false);
  assert.equal(document.querySelector('.arena-loading'), null, 'removed at once when not finished');
});
