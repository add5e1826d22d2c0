// The Classic panels painted on a recording kit and stage: what they write where, the regions
// they declare, and their keys. Each character is 6 pixels wide in every font here.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ClassicChronicle, bestLines } from '../../../web/classic/panels/classic-chronicle.js';
import { ClassicFeatsPanel, lastScroll, panelRows } from '../../../web/classic/panels/classic-feats-panel.js';
import { ClassicQuestsPanel, foldQuestText, visibleRows } from '../../../web/classic/panels/classic-quests-panel.js';
import { featRows } from '../../../web/community/rules/feats.js';
import { fakeEntry, fakeQuest } from '../../fakes/fake-community.js';

const CHAR = 6;

function recordingKit() {
  const texts = [];
  const measure = (text) => String(text).length * CHAR;
  return {
    texts,
    art: null,
    colours: { select: 'sel', tipBorder: 'tip', featBar: 'bar' },
    measure,
    lineHeight: () => 12,
    fit: (text, width) => {
      let cut = String(text);
      while (cut && measure(cut) > width) cut = cut.slice(0, -1);
      return cut;
    },
    wrap: (text) => [String(text)],
    text: (ctx, text, font, ink, x, y) => texts.push({ text, font, ink, x, y }),
    textCentred(ctx, text, font, ink, x, y) { texts.push({ text, font, ink, x: x - Math.floor(measure(text) / 2), y, centre: x }); },
    textRight(ctx, text, font, ink, x, y) { texts.push({ text, font, ink, x: x - measure(text), y, right: x }); },
    draw() {}, drawCuts() {}, blit() {}, cell() {}, loaded: () => null,
    preload: () => Promise.resolve(),
  };
}

function recordingStage() {
  return {
    layout: { w: 640 },
    regions: [],
    invalidations: 0,
    held: false,
    region(region) { this.regions.push(region); return region; },
    over: () => false,
    focusedId: () => null,
    centred: (ctx, dx, step) => step(),
    invalidate() { this.invalidations += 1; },
  };
}

const ctx = { save() {}, restore() {}, fillRect() {}, strokeRect() {}, drawImage() {}, beginPath() {}, arc() {}, clip() {}, fill() {}, fillStyle: '', strokeStyle: '' };
const settle = () => new Promise((resolve) => setImmediate(resolve));
const key = (k, more = {}) => ({ key: k, code: '', shiftKey: false, preventDefault() {}, ...more });

/** Paints once on fresh recorders; the texts and the region ids. */
function paint(panel) {
  panel.kit.texts.length = 0;
  panel.stage.regions.length = 0;
  panel.draw(ctx, panel.stage);
  return { texts: panel.kit.texts, ids: panel.stage.regions.map((r) => r.id) };
}
const textAt = (texts, wanted) => texts.find((t) => t.text === wanted);

describe('the Classic Chronicle', () => {
  const view = { name: 'Ember', level: 12, class: 3, flags: 1, total: 20, entries: Array.from({ length: 20 }, (_, i) => fakeEntry(i + 1)) };
  const make = (answers = {}) => {
    const kit = recordingKit();
    const stage = recordingStage();
    const client = { chronicle: answers.chronicle ?? (async () => view), chronicleMatch: answers.match ?? (async (slot, entry) => ({ entry, winner: 1, team: 1, me: 0, rows: [{ name: 'Ember', team: 1, class: 3, level: 12 }] })) };
    return new ClassicChronicle(kit, stage, client);
  };

  test('the list: title, subtitle with 50 kept, rows of 9, the pager and the regions', async () => {
    const panel = make();
    panel.show(0);
    assert.equal(textAt(paint(panel).texts, 'Loading...').y, 112);
    await settle();
    const { texts, ids } = paint(panel);
    assert.equal(textAt(texts, 'Chronicle of Ember').centre, 320);
    assert.equal(textAt(texts, 'Level 12 Cleric - 20 of the last 50 counted matches').y, 40);
    assert.equal(ids[0], 'chronicle-modal');
    assert.deepEqual(ids.filter((id) => id.startsWith('chronicle:')), ['20', '19', '18', '17', '16', '15', '14', '13', '12'].map((id) => `chronicle:${id}`));
    const won = texts.filter((t) => t.text === 'Won');
    assert.deepEqual(won.slice(0, 2).map((t) => [t.x, t.y]), [[40, 94], [40, 128]]);
    assert.ok(textAt(texts, 'Matches 1-9 of 20'));
    assert.ok(textAt(texts, 'Up/Down pick, Enter opens, PgUp/PgDn pages, Esc closes'));
  });

  test('keys: PageDown picks the first of the next page, End the last, Enter opens it', async () => {
    const panel = make();
    panel.show(0);
    await settle();
    panel.key(key('PageDown'));
    assert.equal(panel.pick, 9);
    panel.key(key('End'));
    assert.equal(panel.listPager.page, 2);
    assert.equal(panel.listPager.list(panel.state.items, 9).length, 2);
    panel.key(key('Enter', { code: 'NumpadEnter' }));
    assert.equal(panel.state.detail.item.id, 1);
    assert.equal(textAt(paint(panel).texts, 'Loading the scoreboard...').y, 72);
    await settle();
    const { texts, ids } = paint(panel);
    assert.deepEqual(['Rank', 'Name', 'Class', 'Team', 'Score', 'Kills', 'Deaths', 'Raises', 'Damage'].map((h) => textAt(texts, h).x), [36, 74, 182, 262, 330, 382, 432, 488, 544]);
    assert.ok(ids.includes('chronicle-back'));
    assert.equal(panel.key(key('x')), true, 'every key is taken while open');
    panel.key(key('Backspace'));
    assert.equal(panel.state.detail, null);
  });

  test('a close while loading calls the callback once; a failure shows the refusal', async () => {
    let closes = 0;
    const panel = make({ chronicle: () => new Promise(() => {}) });
    panel.show(0, () => { closes += 1; });
    panel.key(key('c'));
    panel.key(key('Escape'));
    assert.equal(closes, 1);
    assert.equal(panel.open, false);
    const refused = make({ chronicle: async () => { const error = new Error('Not your character.'); error.name = 'Refused'; throw error; } });
    refused.show(4);
    await settle();
    const line = textAt(paint(refused).texts, 'Not your character.');
    assert.deepEqual([line.ink, line.y], [1, 112]);
  });

  test('eleven bests keep to two lines of 552 pixels', () => {
    const bests = Array.from({ length: 11 }, (_, i) => ({ stat: i + 1, value: 123456, entry: 0, at: 1790000000 }));
    const lines = bestLines({ bests, entries: [] }, (text) => text.length * CHAR);
    assert.equal(lines.length, 2);
    assert.ok(lines.every((line) => line.length * CHAR <= 552));
    assert.match(lines[0], /^Bests: Kills 123,456 - Raises 123,456/);
    assert.deepEqual(bestLines({ bests: [] }, () => 0), ['Bests: none yet - your first counted match sets them.']);
  });
});

describe('the Classic quests panel', () => {
  const state = (quests) => ({ flags: 1, rerolls: 1, rank: 1, ranks: 5, points: 10, nextPoints: 50, resetAt: 0, quests, titles: [] });
  const make = (quests) => {
    const kit = recordingKit();
    const stage = recordingStage();
    let now = 10000;
    const sent = [];
    const client = {
      quests: state(quests), questCarry: null, onQuests: () => () => {}, questState: () => new Promise(() => {}),
      questReroll: async (index) => { sent.push(index); return null; }, questTitle: async () => null, questReminders: async () => null, seasonBoard: async () => ({ rows: [] }),
    };
    const clock = { now: () => now, setTimeout: () => 1, clearTimeout: () => {} };
    const panel = new ClassicQuestsPanel(kit, stage, client, clock);
    return { panel, sent, advance: (ms) => { now += ms; } };
  };

  test('sixteen quests keep above the reminder line and the selected one shows', () => {
    const { panel } = make(Array.from({ length: 16 }, (_, i) => fakeQuest(`Quest ${i}`)));
    panel.show();
    let { texts, ids } = paint(panel);
    const rows = texts.filter((t) => /^Quest \d+ {2}\(\+10\)$/.test(t.text));
    assert.ok(rows.every((t) => t.y + 24 <= 412), 'no row runs into the reminder line');
    assert.ok(rows.length < 16);
    assert.ok(textAt(texts, '*More below*'));
    assert.ok(textAt(texts, '[x] Remind me before the daily reset (M)').y === 412);
    for (let i = 0; i < 15; i++) panel.key(key('ArrowDown'));
    ({ texts, ids } = paint(panel));
    assert.ok(textAt(texts, 'Quest 15  (+10)'), 'the selected last quest is shown');
    assert.ok(ids.includes('quest-15'));
    assert.ok(textAt(texts, '*More above*'));
  });

  test('a reroll armed with R: Enter within 300 ms does nothing, later it sends the daily', () => {
    const { panel, sent, advance } = make([fakeQuest('Get 5 kills'), fakeQuest('Win 2')]);
    panel.show();
    panel.key(key('ArrowDown'));
    panel.key(key('r'));
    let { texts, ids } = paint(panel);
    assert.ok(ids.includes('reroll-box') && ids.includes('reroll-outside'));
    assert.ok(textAt(texts, 'Reroll Win 2?'));
    assert.ok(textAt(texts, 'Keys: Left/Right Cancel/Confirm, Enter press, Esc cancel'));
    panel.key(key('ArrowRight'));
    panel.key(key('Enter'));
    assert.deepEqual(sent, []);
    advance(400);
    panel.key(key('Enter'));
    assert.deepEqual(sent, [1]);
    ({ ids } = paint(panel));
    assert.ok(!ids.includes('reroll-box'));
  });

  test('the ranks page pictures the first rewards under the ranks, named from the catalogues, while there is room', () => {
    const titles = (count) => Array.from({ length: count }, (_, i) => ({ rank: i + 1, flags: 0, points: i * 100, title: `Title ${i + 1}` }));
    const ranksOf = (count) => {
      const { panel } = make([]);
      const timers = [];
      panel.rewards.timer.clock = { now: () => 0, setTimeout: (run, ms) => { timers.push(ms); return timers.length; }, clearTimeout: () => {} };
      panel.client.quests = {
        ...panel.client.quests, rank: 2, titles: titles(count),
        lookRewards: [{ rank: 3, wire: 9 }, { rank: 1, wire: 16 }], skinRewards: [{ rank: 1, wire: 9 }, { rank: 3, wire: 7 }, { rank: 3, wire: 200 }, { rank: 4, wire: 1 }],
      };
      panel.show('ranks');
      return { ...paint(panel), timers };
    };
    const { texts, timers } = ranksOf(4);
    assert.ok(textAt(texts, 'R1  Title 1 + Raven Queen, Aurora'), 'the ranks name their rewards (cut to 200 pixels)');
    const looks = textAt(texts, 'Look rewards');
    const skins = textAt(texts, 'Spell skin rewards');
    assert.deepEqual([looks.x, looks.y, skins.x, skins.y - looks.y], [336, 96 + 20 + 4 * 15 + 4, 336, 80]);
    // Looks by rank then as listed, the first three skins, each caption cut to its room; a rank not reached in grey.
    const captions = texts.filter((t) => /^R\d [^ ]/.test(t.text)).map((t) => [t.text, t.x, t.ink]);
    assert.deepEqual(captions, [
      ['R1 Raven Qu', 336, 0], ['R3 Jack-o\'-', 408, 4],
      ['R1 Aurora', 336, 0], ['R3 Snowball', 432, 4], ['R3 skin 200', 528, 4],
    ]);
    assert.deepEqual(timers, [80], 'the swatches repaint every 80 ms');
    const crowded = ranksOf(16).texts;
    assert.equal(textAt(crowded, 'Look rewards'), undefined, 'no room below sixteen ranks');
    assert.equal(textAt(crowded, 'Spell skin rewards'), undefined);
    const some = ranksOf(12).texts;
    assert.ok(textAt(some, 'Look rewards'));
    assert.equal(textAt(some, 'Spell skin rewards'), undefined, 'the skins need 60 pixels more');
  });

  test('the narrower folding drops curly quotes', () => {
    assert.equal(foldQuestText('Rank 1 – “Spark” · done…'), 'Rank 1 - Spark - done');
  });

  test('the window of visible rows', () => {
    assert.deepEqual(visibleRows([20, 30, 30, 30], 0, 0, 70), { first: 0, end: 2 });
    assert.deepEqual(visibleRows([20, 30, 30, 30], 0, 3, 70), { first: 2, end: 4 });
    assert.deepEqual(visibleRows([20, 30, 30, 30], 3, 1, 70), { first: 1, end: 3 });
  });
});

describe('the Classic feats panel', () => {
  const rows = [
    { id: 'a', name: 'Ten Down', description: 'Make 10 kills', icon: 'image:k', category: 0, tier: 1, flags: 0, class: 255, value: 4, target: 10 },
    { id: 'b', name: 'Fifty Down', description: 'Make 50 kills', icon: 'image:k', category: 0, tier: 2, flags: 0, class: 255, value: 4, target: 50 },
    { id: 'c', name: 'Winner', description: 'Win a match', icon: 'image:w', category: 1, tier: 1, flags: 4, class: 255, value: 0, target: 1 },
  ];

  test('nothing earned on "earned" opens "next", one step of a ladder and the secret last', async () => {
    const panel = new ClassicFeatsPanel(recordingKit(), recordingStage(), null, { feats: async () => ({ name: 'Ember', level: 3, class: 0, flags: 0, rows }) });
    panel.show(0);
    await settle();
    assert.equal(panel.tab, 'next');
    const { texts, ids } = paint(panel);
    assert.deepEqual(texts.filter((t) => t.x === 74 && t.font === 7).map((t) => t.text), ['Ten Down', '??? (hidden Feat)']);
    assert.ok(textAt(texts, '4 / 10'));
    assert.equal(ids[0], 'feats-modal');
    assert.ok(textAt(texts, 'Level 3 Magician - 0 of 3 Feats'));
  });

  test('the "all" tab heads each category and the scroll stops where the rest fits', () => {
    const prepared = panelRows(featRows({ rows }), 'all');
    assert.deepEqual(prepared.map((row) => row.heading ?? row.feat.id), ['Kills (0/2)', 'a', 'b', 'Victories (0/1)', 'c']);
    assert.equal(lastScroll(prepared, 328), 0);
    const many = panelRows(featRows({ rows: Array.from({ length: 20 }, (_, i) => ({ ...rows[0], id: `x${i}`, name: `F${i}`, flags: 1, at: i })) }), 'earned');
    assert.equal(lastScroll(many, 328), 11);
  });

  test('a join card: J starts choosing, W joins with the other player', async () => {
    const joined = [];
    const card = { where: 'In Fort - Order', join: true, reason: '', hint: '', choices: [
      { id: 'with', label: 'With Order', key: 'W', team: 2, isDefault: true }, { id: 'fair', label: 'Fair', key: 'F', team: 0, isDefault: false },
    ] };
    const panel = new ClassicFeatsPanel(recordingKit(), recordingStage(), null, { feats: async () => ({ name: 'Quinn', level: 9, class: 1, flags: 0, rows }) });
    panel.show('Quinn', 'all', { view: () => card, join: (choice, teamByte) => joined.push([choice.id, teamByte]) });
    await settle();
    assert.ok(textAt(paint(panel).texts, 'Join (J)'));
    panel.key(key('j'));
    assert.ok(textAt(paint(panel).texts, 'With Order (W)'));
    panel.key(key('w'));
    assert.deepEqual(joined, [['with', 66]]);
    assert.equal(panel.open, false);
  });
});

describe('the gamepad on the quests panel', () => {
  const pad = (pressed = [], axes = [0, 0]) => ({ buttons: Array.from({ length: 16 }, (_, i) => ({ pressed: pressed.includes(i) })), axes });

  test('only new presses count; the stick counts past 0.7 after the dead zone', async () => {
    const { QuestsPad } = await import('../../../web/classic/panels/quests-pad.js');
    const reader = new QuestsPad();
    assert.deepEqual(reader.keys(pad([0, 13])), ['Enter', 'ArrowDown']);
    assert.deepEqual(reader.keys(pad([0, 13])), []);
    assert.deepEqual(reader.keys(pad([], [0, 0.8])), [], '0.8 is 0.6 past the dead zone');
    assert.deepEqual(reader.keys(pad([], [0, 0.9])), ['ArrowDown']);
    assert.deepEqual(reader.keys(pad([], [-0.95, 0.9])), ['ArrowLeft']);
    assert.deepEqual(reader.keys(pad([1, 3, 4, 5])), ['Escape', 'r', 'ArrowLeft', 'ArrowRight']);
  });

  test('Y opens the closed panel, B closes it', () => {
    const kit = recordingKit();
    const client = { quests: null, questCarry: null, onQuests: () => () => {}, questState: () => new Promise(() => {}) };
    const panel = new ClassicQuestsPanel(kit, recordingStage(), client);
    panel.pad(pad([3]));
    assert.equal(panel.open, true);
    panel.pad(pad([]));
    panel.pad(pad([1]));
    assert.equal(panel.open, false);
  });
});
