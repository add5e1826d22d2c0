// Hit feedback as data: the hit and kill windows, the kill chain and its sub-lines, the death
// texts, the hit text's merging and cutting, and the damage vignette's peaks.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { HitFeedback } from '../../../web/hud/hit-feedback.js';
import { HitTextFeed, cutName, hitTextOpacity, hitTextWords } from '../../../web/hud/hit-text-feed.js';
import { deathToastText, spreeNews } from '../../../web/hud/kill-texts.js';
import { stackedPulse, vignetteLevel, vignettePulse } from '../../../web/hud/vignette-pulse.js';

const ME = 1;
const NAMES = { 2: 'Ann', 3: 'Bob', 4: 'Cid', 5: 'Dee', 6: 'Eve', 7: 'Mate', 8: 'Fay', 40: 'goblin' };
const SPELL_TYPES = { 11: 1, 51: 2, 90: 10 };

function feedback(overrides = {}) {
  return new HitFeedback({
    me: ME,
    spellType: (id) => SPELL_TYPES[id],
    known: (id) => id in NAMES,
    teamKill: (a, b) => a === ME && b === 7,
    monsterArticle: (id) => (id === 40 ? 'a goblin' : null),
    nameOf: (id) => NAMES[id] ?? '?',
    teamOf: (id) => (id === 7 ? 2 : 1),
    ...overrides,
  });
}

const hit = (otherId, amount, extra = {}) => ({ kind: 0, otherId, spellId: 11, amount, power: 0, flags: 0, ...extra });
const kill = (otherId, amount = 1, spree = 1) => ({ kind: 4, otherId, amount, spree });

describe('HitFeedback', () => {
  test('a confirmed hit shows the marker within 400 ms of its damage log and not after', () => {
    for (const [age, shows] of [[399, true], [400, true], [401, false]]) {
      const hits = feedback();
      assert.deepEqual(hits.log(hit(3, 12.4), 1000), {});
      const result = hits.confirmHit(3, 1000 + age);
      assert.equal(result.marker, shows ? 'hit' : undefined, `${age} ms`);
      if (shows) assert.deepEqual({ kind: result.text.kind, name: result.text.name, amount: result.text.amount }, { kind: 'hit', name: 'Bob', amount: 12 });
    }
  });

  test('a kill within 400 ms of the marker on that victim turns the marker to a kill, once', () => {
    for (const [age, marker] of [[399, 'kill'], [400, 'kill'], [401, undefined]]) {
      const hits = feedback();
      hits.log(hit(3, 20), 0);
      hits.confirmHit(3, 100);
      assert.equal(hits.log(kill(3), 100 + age).marker, marker, `${age} ms`);
    }
    const hits = feedback();
    hits.log(hit(3, 20), 0);
    hits.confirmHit(3, 0);
    hits.log(kill(3), 50);
    assert.equal(hits.log(kill(3), 60).marker, undefined, 'the marker was used up');
  });

  test('hits that do not show give no marker: runes, walls, no damage, unknown or own targets', () => {
    const cases = [
      ['rune', hit(3, 10, { spellId: 90 }), 3],
      ['wall', hit(3, 10, { spellId: 51 }), 3],
      ['nothing done', hit(3, 0), 3],
      ['unknown victim', hit(99, 10), 99],
      ['self', hit(ME, 10), ME],
    ];
    for (const [name, event, victim] of cases) {
      const hits = feedback();
      hits.log(event, 0);
      assert.deepEqual(hits.confirmHit(victim, 10), {}, name);
    }
    const hits = feedback();
    hits.log(hit(3, 0, { power: 4 }), 0);
    assert.equal(hits.confirmHit(3, 10).marker, 'hit', 'drained power shows');
  });

  test('the kill chain names up to three and counts the rest', () => {
    const hits = feedback();
    const texts = [2, 3, 4, 5, 6].map((id, i) => hits.log(kill(id), i * 1500).banner.text);
    assert.deepEqual(texts, [
      'You slew Ann',
      'You slew Ann and Bob',
      'You slew Ann, Bob and Cid',
      'You slew Ann, Bob and Cid +1 more',
      'You slew Ann, Bob and Cid +2 more',
    ]);
    assert.equal(hits.log(kill(8), 6000 + 2000).banner.text, 'You slew Fay', 'a kill 2 s after the last starts a new chain');
  });

  test('sub-lines name the multi-kill and the spree tiers only', () => {
    const rows = [
      [3, 10, 'Triple kill / Rampage', { multiKill: 3, spree: 10 }],
      [1, 11, undefined, undefined],
      [2, 1, 'Double kill', { multiKill: 2, spree: 1 }],
      [1, 5, 'Killing Spree', { multiKill: 1, spree: 5 }],
      [10, 25, 'Deca kill / Arch Magus', { multiKill: 10, spree: 25 }],
      [12, 20, '12 kills in a row / Unstoppable', { multiKill: 12, spree: 20 }],
      [2.9, 15, 'Double kill / Dominating', { multiKill: 2, spree: 15 }],
    ];
    for (const [amount, spree, sub, announce] of rows) {
      const result = feedback().log(kill(3, amount, spree), 0);
      assert.equal(result.banner.sub, sub, `${amount} kills, spree ${spree}`);
      assert.deepEqual(result.announce, announce);
      assert.equal(result.banner.kind, 'kill');
      assert.equal(result.banner.ms, 2000);
    }
    const creature = feedback().log(kill(40, 3, 10), 0);
    assert.equal(creature.banner.text, 'You slew a goblin');
    assert.equal(creature.banner.sub, undefined, 'a creature counts no multi-kill');
    assert.equal(creature.announce, undefined);
  });

  test('killing a teammate, oneself or nobody gives no banner', () => {
    for (const victim of [7, ME, 0]) assert.deepEqual(feedback().log(kill(victim), 0), {}, `victim ${victim}`);
  });

  test('the death texts and the toast that stands in for them', () => {
    const hits = feedback();
    assert.deepEqual(hits.death(ME, 3), { kind: 'slain', text: 'Slain by Bob', ms: 2200 });
    assert.equal(hits.death(ME, 7).text, 'Slain by your teammate Mate');
    assert.equal(hits.death(ME, 40).text, 'Slain by a goblin');
    assert.equal(hits.death(ME, 0), null, 'dying alone');
    assert.equal(hits.death(ME, ME), null);
    assert.equal(hits.death(3, 2), null, 'someone else died');
    assert.equal(deathToastText(hits.killerOf(3)), 'Bob killed you');
    assert.equal(deathToastText(hits.killerOf(7)), 'Your teammate Mate killed you');
    assert.equal(deathToastText(hits.killerOf(40)), 'Slain by a goblin');
    assert.equal(deathToastText(null), 'You died');
  });

  test('dying forgets the kill chain, and reset forgets hits and markers', () => {
    const hits = feedback();
    hits.log(kill(2), 0);
    hits.death(ME, 3);
    assert.equal(hits.log(kill(4), 500).banner.text, 'You slew Cid');
    hits.log(hit(3, 10), 600);
    hits.reset();
    assert.deepEqual(hits.confirmHit(3, 700), {});
  });

  test('being hurt and healing others give text lines; heals that do not count give nothing', () => {
    const hits = feedback();
    const hurt = hits.log({ kind: 1, otherId: 40, spellId: 11, amount: 7.6, power: 0, flags: 2 }, 0);
    assert.deepEqual({ kind: hurt.text.kind, amount: hurt.text.amount, resisted: hurt.text.resisted, article: hurt.text.article }, { kind: 'hurt', amount: 8, resisted: true, article: true });
    const heal = hits.log({ kind: 2, otherId: 7, spellId: 11, amount: 30, flags: 0 }, 0);
    assert.equal(heal.marker, 'heal');
    assert.equal(heal.text.team, 2);
    assert.deepEqual(hits.log({ kind: 2, otherId: 7, spellId: 11, amount: 30, flags: 16 }, 0), {});
    assert.deepEqual(hits.log({ kind: 1, otherId: 3, spellId: 90, amount: 5 }, 0), {}, 'a rune');
    assert.deepEqual(hits.log({ kind: 1, otherId: 3, spellId: 11, amount: 0, power: 0 }, 0), {});
  });

  test('spree news for the feed', () => {
    assert.equal(spreeNews('Bob', 5), 'Bob is on a Killing Spree!');
    assert.equal(spreeNews('Bob', 10), 'Bob is on a Rampage!');
    assert.equal(spreeNews('Bob', 15), 'Bob is Dominating!');
    assert.equal(spreeNews('Bob', 11), '');
  });
});

describe('hit text', () => {
  const line = (kind, id, amount, extra = {}) => ({ kind, id, amount, count: 1, resisted: false, name: NAMES[id] ?? id, team: 1, ffa: false, article: false, at: 0, ...extra });

  test('two quick hits on one player make one line; an unknown amount drops the amount', () => {
    const feed = new HitTextFeed();
    feed.push(line('hit', 3, 10), 0);
    feed.push(line('hit', 3, 20), 300);
    assert.equal(feed.lines.length, 1);
    assert.equal(hitTextWords(feed.lines[0]), 'You hit Bob ×2 for 30');
    feed.push(line('hit', 3, -1), 500);
    assert.equal(hitTextWords(feed.lines[0]), 'You hit Bob ×3');
    feed.push(line('hit', 3, 5), 600);
    assert.equal(hitTextWords(feed.lines[0]), 'You hit Bob ×4', 'once unknown, the sum stays unknown');
  });

  test('at most two lines, the oldest going first; lines leave after 1200 ms', () => {
    const feed = new HitTextFeed();
    feed.push(line('hit', 2, 5), 0);
    feed.push(line('heal', 7, 9), 100);
    feed.push(line('hurt', 3, 4), 200);
    assert.deepEqual(feed.lines.map((shown) => hitTextWords(shown)), ['You healed Mate for 9', 'Bob hit you for 4']);
    feed.push(line('hit', 2, 1), 1250);
    assert.deepEqual(feed.lines.map((shown) => hitTextWords(shown)), ['Bob hit you for 4', 'You hit Ann for 1'], 'the heal of 100 ms is gone at 1300');
    feed.prune(1400);
    assert.deepEqual(feed.lines.map((shown) => shown.id), [2]);
  });

  test('line words: resisted, heals, creatures, and the 16-character cut', () => {
    assert.equal(hitTextWords(line('hit', 3, 12, { resisted: true })), 'You hit Bob for 12 (resisted)');
    assert.equal(hitTextWords(line('heal', 7, 30, { resisted: true })), 'You healed Mate for 30');
    assert.equal(hitTextWords(line('hurt', 40, 3, { name: 'a goblin', article: true })), 'A goblin hit you for 3');
    assert.equal(hitTextWords(line('hit', 3, 0)), 'You hit Bob');
    assert.equal(cutName('Sixteen_letters!'), 'Sixteen_letters!');
    assert.equal(cutName('Seventeen_letters'), 'Seventeen_lette…');
    assert.equal(cutName('Fourteen chars and more'), 'Fourteen chars…', 'blanks before the cut go');
    assert.equal([...cutName('Seventeen_letters')].length, 16);
  });

  test('a line is opaque for 900 ms, then fades out by 1200 ms', () => {
    const shown = line('hit', 3, 5, { at: 1000 });
    assert.deepEqual([0, 900, 1050, 1200, 1300].map((age) => hitTextOpacity(shown, 1000 + age)), [1, 1, 0.5, 0, 0]);
  });
});

describe('damage vignette', () => {
  test('the peak follows the damage against the maximum health', () => {
    assert.deepEqual(vignettePulse(10, 200, false), { peak: 0.37, rise: 0, fade: 600 });
    assert.deepEqual(vignettePulse(50, 200, false), { peak: 0.85, rise: 0, fade: 1000 });
    assert.deepEqual(vignettePulse(500, 0, false), { peak: 0.85, rise: 0, fade: 1000 }, 'a maximum of 0 counts as 1');
    assert.deepEqual(vignettePulse(10, 300, false), { peak: 0.33, rise: 0, fade: 567 });
    assert.deepEqual(vignettePulse(50, 200, true), { peak: 0.4, rise: 150, fade: 1200 });
  });

  test('repeated damage never starts a flash lower than what still shows, within the cap', () => {
    const first = vignettePulse(20, 100, false);
    const showing = vignetteLevel(first, 100);
    const second = stackedPulse(vignettePulse(20, 100, false), showing, false);
    assert.ok(second.peak >= showing);
    assert.equal(second.peak, first.peak, 'the new one is as strong as the first was at its top');
    const small = stackedPulse(vignettePulse(1, 100, false), showing, false);
    assert.ok(small.peak >= showing, `${small.peak} >= ${showing}`);
    assert.ok(small.peak - showing < 0.001);
    let peak = 0;
    for (let i = 0; i < 10; i++) peak = stackedPulse(vignettePulse(100, 100, false), peak, false).peak;
    assert.equal(peak, 0.85);
  });

  test('with reduced motion the flash rises over 150 ms and stays at most 0.4', () => {
    const pulse = vignettePulse(100, 100, true);
    assert.equal(vignetteLevel(pulse, 75), 0.2);
    assert.equal(vignetteLevel(pulse, 150), 0.4);
    assert.equal(stackedPulse(pulse, 0.8, true).peak, 0.4);
    assert.equal(vignetteLevel(pulse, 150 + 1200), 0);
  });

  test('a pulse fades as the square of the time left', () => {
    const pulse = { peak: 0.8, rise: 0, fade: 1000 };
    assert.deepEqual([0, 500, 1000, -1].map((at) => vignetteLevel(pulse, at)), [0.8, 0.2, 0, 0]);
  });
});
