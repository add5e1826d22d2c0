import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage();
const { voiceMark, paintVoiceMark } = await import('../../../web/community/voice/voice-marks.js');
const { isVoiceHidden, onVoiceHidden, setVoiceHidden } = await import('../../../web/community/voice/voice-setting.js');

/** A canvas context that records what is done to it. */
function recordingContext() {
  const calls = [];
  const context = {
    calls, fillStyle: '', strokeStyle: '', globalAlpha: 1, lineWidth: 1,
    save: () => calls.push('save'), restore: () => calls.push('restore'),
    translate: (x, y) => calls.push(`translate ${x},${y}`), scale: () => calls.push('scale'),
    fill: () => calls.push(`fill ${context.fillStyle} ${context.globalAlpha}`), beginPath() {}, moveTo() {}, lineTo() {},
    stroke: () => calls.push('stroke'),
  };
  return context;
}

describe('voice marks', () => {
  test('page marks: classes, titles, and none without a channel', () => {
    const team = voiceMark(4 | 8, 'team');
    assert.equal(team.className, 'voice-mark team muted');
    assert.equal(team.getAttribute('title'), 'In voice with your team (muted)');
    assert.equal(voiceMark(8, 'team'), null);
    assert.equal(voiceMark(undefined, 'team'), null);
    let opened = 0;
    const tavern = voiceMark(1, 'team', () => { opened += 1; });
    assert.equal(tavern.tagName, 'BUTTON');
    assert.equal(tavern.getAttribute('title'), "In voice: Tavern - press to open the tavern's voice channel");
    tavern.click();
    assert.equal(opened, 1);
    assert.equal(voiceMark(2, 'team', () => {}).tagName, 'SPAN', 'only the tavern channel opens');
  });

  test('canvas marks: the colours, faded and struck through when quiet, left out without room', () => {
    globalThis.Path2D = class {};
    const own = recordingContext();
    assert.equal(paintVoiceMark(own, 4, 100, 20, 40), 9);
    assert.ok(own.calls.includes('fill #1f6b45 1'));
    assert.ok(own.calls.includes('translate 102,11'));
    const quiet = recordingContext();
    paintVoiceMark(quiet, 1 | 16, 0, 20, 40);
    assert.ok(quiet.calls.includes('fill #3c48b4 0.62'));
    assert.ok(quiet.calls.includes('stroke'));
    const tight = recordingContext();
    assert.equal(paintVoiceMark(tight, 4, 0, 20, 8), 0);
    assert.deepEqual(tight.calls, []);
  });
});

test('hiding the voice button stores "1" under "cv.voice.hidden"; showing it removes the key', () => {
  const stored = new Map();
  const store = { get: (name) => stored.get(name) ?? '', set: (name, text) => stored.set(name, text), remove: (name) => stored.delete(name) };
  const heard = [];
  const stop = onVoiceHidden((hidden) => heard.push(hidden));
  assert.equal(isVoiceHidden(store), false);
  setVoiceHidden(true, store);
  assert.equal(stored.get('voice.hidden'), '1');
  assert.equal(isVoiceHidden(store), true);
  setVoiceHidden(false, store);
  assert.equal(stored.has('voice.hidden'), false);
  assert.deepEqual(heard, [true, false]);
  stop();
});
