import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { categoryOf } from '../../../web/hud/chat-categories.js';
import { clampBoxPlace, readBoxPlace } from '../../../web/hud/chat-box-place.js';
import { HISTORY_LINES, TAB_ROWS, ChatModel } from '../../../web/hud/chat-model.js';
import { ChatSettingsStore, customTabName, defaultChatSettings, normalizeChatSettings } from '../../../web/hud/chat-settings.js';
import { createPrefStore } from '../../../web/shell/pref-store.js';
import { MemoryStorage, ThrowingStorage, sourceOf } from '../shell/storages.js';

const system = (text) => ({ from: 0, chatType: 3, text });
let clock = 0;
const entry = (cat, text) => ({ cat, text, line: text, at: ++clock });

describe('categories', () => {
  test('each category from the session\'s line', () => {
    const cases = [
      [{ from: 4, chatType: 0, text: 'gg' }, 'chat'],
      [{ from: 4, chatType: 2, text: 'rush left' }, 'team'],
      [{ from: -1, chatType: 3, text: 'psst', channel: 'private' }, 'whisper'],
      [{ from: -1, chatType: 3, text: 'raid at 8', channel: 'guild' }, 'guild'],
      [{ from: 0, chatType: 3, text: '[Admin] Restart in 5 minutes', admin: true }, 'admin'],
      [system('[Admin, Hollis] be nice'), 'admin'],
      [system('[Event] Chaos Goblin in 30 s'), 'admin'],
      [system('[Honours] Ann was honoured'), 'admin'],
      [system('[Tournament] Round 2 begins'), 'admin'],
      [system('[Level sync] You play as level 12 here.'), 'whisper'],
      [system('Song of the Ley ends as you fall.'), 'whisper'],
      [system('Stunned: Rally breaks off.'), 'whisper'],
      [system('Rally picks up again at 1 Crescendo stack.'), 'whisper'],
      [system('Rally picks up again at 3 Crescendo stacks.'), 'whisper'],
      [system("Ann's Discordant Wave stripped your Bless."), 'whisper'],
      [system('Fire burns away your Thornskin.'), 'whisper'],
      [system('[Feats] Ann earned Shrine Keeper'), 'feats'],
      [system('The golem staggers!'), 'combat'],
      [system('The wall weakens.'), 'combat'],
      [system('The Order shrine has fallen!'), 'objectives'],
      [system('CHAOS HAS TRIUMPHED!'), 'objectives'],
      [system('Match 13 begins in 10 seconds'), 'objectives'],
      [system('Under one minute remaining!'), 'objectives'],
      [system('Order is the last team standing!'), 'objectives'],
      [system('[Rotation] Next map: Eastmarch'), 'objectives'],
      [system('[System] Stand near the shrine to restore it'), 'objectives'],
      [system('Brogan joined the arena'), 'system'],
      [system('[A name far too long for this] Next map: X'), 'system'],
    ];
    for (const [line, category] of cases) assert.equal(categoryOf(line), category, line.text);
  });
});

describe('chat model', () => {
  test('three identical lines fold into one " x3" in every tab that shows them; not with folding off', () => {
    const folded = new ChatModel(defaultChatSettings());
    for (let i = 0; i < 3; i++) folded.add(entry('system', 'Brogan joined the arena'));
    assert.deepEqual(folded.texts('all'), ['Brogan joined the arena x3']);
    assert.deepEqual(folded.texts('chat'), [], 'the Chat tab does not show system lines');
    folded.add(entry('kills', 'Ann slew Cass.'));
    folded.add(entry('kills', 'Ann slew Cass.'));
    assert.deepEqual(folded.texts('all'), ['Brogan joined the arena x3', 'Ann slew Cass. x2']);
    assert.deepEqual(folded.texts('combat'), ['Ann slew Cass. x2']);
    const row = folded.tab('all').rows[0];
    assert.equal(row.last - row.first, 2, 'first and last time kept');

    const flat = new ChatModel({ ...defaultChatSettings(), collapse: false });
    for (let i = 0; i < 3; i++) flat.add(entry('system', 'Brogan joined the arena'));
    assert.deepEqual(flat.texts('all'), Array(3).fill('Brogan joined the arena'));
  });

  test('the same text in another category does not fold', () => {
    const model = new ChatModel(defaultChatSettings());
    model.add(entry('chat', 'gg'));
    model.add(entry('team', 'gg'));
    assert.deepEqual(model.texts('all'), ['gg', 'gg']);
  });

  test('a muted "kills" hides kill lines in All as well; admin lines always show', () => {
    const model = new ChatModel({ ...defaultChatSettings(), muted: ['kills', 'admin', 'system'] });
    model.add(entry('kills', 'Ann slew Cass.'));
    model.add(entry('admin', '[Admin] Restart soon'));
    model.add(entry('system', 'Brogan joined'));
    assert.deepEqual(model.texts('all'), ['[Admin] Restart soon']);
    assert.deepEqual(model.texts('combat'), ['[Admin] Restart soon']);
    assert.deepEqual(model.texts('guild'), ['[Admin] Restart soon']);
  });

  test('the 201st row of a tab drops its oldest; the history keeps 800 lines', () => {
    const model = new ChatModel(defaultChatSettings());
    for (let i = 1; i <= TAB_ROWS + 1; i++) model.add(entry('chat', `line ${i}`));
    assert.equal(model.texts('all').length, TAB_ROWS);
    assert.equal(model.texts('all')[0], 'line 2');
    for (let i = TAB_ROWS + 2; i <= HISTORY_LINES + 1; i++) model.add(entry('chat', `line ${i}`));
    assert.equal(model.history.length, HISTORY_LINES);
    assert.equal(model.history[0].text, 'line 2');
    assert.equal(model.history.at(-1).text, `line ${HISTORY_LINES + 1}`);
  });

  test('unread counts grow in inactive tabs only and clear on select', () => {
    const model = new ChatModel(defaultChatSettings());
    model.add(entry('chat', 'hi'));
    model.add(entry('kills', 'Ann slew Cass.'));
    model.add(entry('kills', 'Ann slew Cass.'));
    assert.deepEqual([model.unread('all'), model.unread('chat'), model.unread('combat'), model.unread('guild')], [0, 1, 2, 0]);
    assert.equal(model.select('combat'), true);
    assert.equal(model.unread('combat'), 0);
    assert.equal(model.select('nope'), false);
    assert.equal(model.next(1), 'guild');
    assert.equal(model.next(-1), 'chat');
  });

  test('a settings change refiles the kept history without adding to it or counting it unread', () => {
    const model = new ChatModel(defaultChatSettings());
    model.add(entry('chat', 'hi'));
    model.add(entry('system', 'Brogan joined'));
    model.add(entry('system', 'Brogan joined'));
    model.add(entry('kills', 'Ann slew Cass.'));
    const unread = () => model.tabs.map((tab) => [tab.id, tab.unread]);
    const before = unread();
    for (let i = 0; i < 3; i++) model.configure({ ...defaultChatSettings(), collapse: i % 2 === 1 });
    assert.equal(model.history.length, 4);
    assert.deepEqual(unread(), before);
    model.configure({ ...defaultChatSettings(), custom: [{ id: 'c1', name: 'Mine', cats: ['kills', 'system'] }] });
    assert.deepEqual(model.texts('c1'), ['Brogan joined x2', 'Ann slew Cass.']);
    assert.deepEqual(unread(), [...before, ['c1', 0]], 'a new tab starts at 0');
    model.configure({ ...defaultChatSettings(), muted: ['system'] });
    assert.deepEqual(model.texts('all'), ['hi', 'Ann slew Cass.']);
    assert.equal(model.history.length, 4);
  });
});

describe('chat settings', () => {
  test('stored tabs: "c3" is dropped, a name of blanks becomes "Mine", long names are cut', () => {
    const settings = normalizeChatSettings({
      tab: 'c3',
      custom: [{ id: 'c3', name: 'Extra', cats: ['chat'] }, { id: 'c1', name: '   ', cats: ['kills', 'admin', 'bogus'] }, { id: 'c1', name: 'again' }, { id: 'c2', name: '  Long   name of my own ', cats: 'x' }],
    });
    assert.deepEqual(settings.custom, [
      { id: 'c1', name: 'Mine', cats: ['kills'] },
      { id: 'c2', name: 'Long name of', cats: ['chat', 'team', 'whisper'] },
    ]);
    assert.equal(settings.tab, 'all', 'a stored tab that no longer exists');
    assert.equal(customTabName('', 'c2'), 'Mine 2');
  });

  test('reading tolerates anything, field by field', () => {
    const cases = [
      ['not json', defaultChatSettings()],
      ['[1,2]', defaultChatSettings()],
      ['null', defaultChatSettings()],
      ['{"collapse":"no","times":false,"muted":["kills","admin","kills",7],"classic":"chat","tavern":"x","tab":"combat"}',
        { ...defaultChatSettings(), collapse: true, times: false, muted: ['kills'], classic: 'chat', tab: 'combat' }],
    ];
    for (const [text, settings] of cases) {
      const store = new ChatSettingsStore(createPrefStore(sourceOf(new MemoryStorage({ 'cv.chat': text }))));
      assert.deepEqual(store.read(), settings, text);
    }
    const blocked = new ChatSettingsStore(createPrefStore(sourceOf(new ThrowingStorage())));
    assert.deepEqual(blocked.read('Ann'), defaultChatSettings());
    blocked.save({ ...defaultChatSettings(), times: false }, 'Ann');
  });

  test('kept per character: saved under its own key, read back for it only, and dropped again', () => {
    const storage = new MemoryStorage();
    const store = new ChatSettingsStore(createPrefStore(sourceOf(storage)));
    const heard = [];
    const stop = store.subscribe((settings, character) => heard.push([settings.times, character]));
    store.save({ ...defaultChatSettings(), perCharacter: true, times: false }, 'Ann');
    assert.equal(JSON.parse(storage.getItem('cv.chat.c.ann')).times, false);
    assert.equal(store.read('ANN').times, false);
    assert.equal(store.read('Brogan').times, true);
    store.save({ ...defaultChatSettings(), perCharacter: false, collapse: false }, 'Ann');
    assert.equal(storage.getItem('cv.chat.c.ann'), null);
    assert.equal(store.read('Ann').collapse, false);
    stop();
    store.save(defaultChatSettings(), 'Ann');
    assert.deepEqual(heard, [[false, 'Ann'], [true, 'Ann']]);
  });
});

describe('chat box place', () => {
  const stored = (text) => readBoxPlace(createPrefStore(sourceOf(new MemoryStorage(text === undefined ? {} : { 'cv.hud.chatbox': text }))));

  test('a stored place counts only with finite numbers and a positive size', () => {
    assert.deepEqual(stored('{"left":20,"bottom":30,"w":400,"h":180}'), { left: 20, bottom: 30, w: 400, h: 180 });
    for (const text of [undefined, '{"left":20,"bottom":30,"w":0,"h":180}', '{"left":20,"bottom":30,"w":400,"h":-1}',
      '{"left":"20","bottom":30,"w":400,"h":180}', '{"left":20,"bottom":30,"w":400}', '{"left":1e999,"bottom":0,"w":400,"h":180}', '{', '7']) {
      assert.equal(stored(text), null, String(text));
    }
  });

  test('the place is clamped to the view with a 4 px margin', () => {
    const view = { width: 1280, height: 800 };
    const cases = [
      [{ left: 20, bottom: 30, w: 400, h: 180 }, { left: 20, bottom: 30, w: 400, h: 180 }],
      [{ left: -50, bottom: -5, w: 100, h: 50 }, { left: 4, bottom: 4, w: 240, h: 110 }],
      [{ left: 1200, bottom: 900, w: 5000, h: 5000 }, { left: 316, bottom: 4, w: 960, h: 792 }],
    ];
    for (const [place, clamped] of cases) assert.deepEqual(clampBoxPlace(place, view), clamped);
    assert.deepEqual(clampBoxPlace({ left: 0, bottom: 0, w: 400, h: 200 }, { width: 200, height: 100 }), { left: 4, bottom: 4, w: 240, h: 110 }, 'a view smaller than the least box');
  });
});
