import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ObjectiveNews, carryingOrbText, orbNews, orbWords, poolEnterLine, shrineEnterLine, siteCounts } from '../../../web/arena/index.js';
import { lineText } from './line-text.js';

// The player (1) plays for Order; Bob (3) for Chaos; "<b>$&%s" (5) for a team above 3.
const players = new Map([[1, { name: 'Me', team: 2, characterClass: 0 }], [3, { name: 'Bob', team: 1, characterClass: 0 }],
  [5, { name: '<b>$&%s', team: 12, characterClass: 0 }]]);
const roster = { selfId: 1, who: (id) => players.get(id) };
const texts = (news) => news.lines.map((line) => lineText(line.parts));

describe('entering', () => {
  test('shrine and pool states', () => {
    assert.equal(lineText(shrineEnterLine({ team: 1, bias: 0 }).parts), 'The Chaos shrine has been destroyed.');
    assert.equal(lineText(shrineEnterLine({ team: 2, bias: 100 }).parts), 'The Order shrine is fully powered.');
    assert.equal(lineText(shrineEnterLine({ team: 3, bias: 40 }).parts), 'The Balance shrine is partially powered.');
    assert.equal(lineText(poolEnterLine({ team: 0, bias: 30 }).parts), 'The pool is neutrally biased.');
    assert.equal(lineText(poolEnterLine({ team: 2, bias: 0 }).parts), 'The pool is neutrally biased.');
    assert.equal(lineText(poolEnterLine({ team: 2, bias: 100 }).parts), 'The pool is fully biased to Order.');
    assert.equal(lineText(poolEnterLine({ team: 3, bias: 50 }).parts), 'The pool is partially biased to Balance.');
    assert.equal(lineText(poolEnterLine({ team: 7, bias: 50 }).parts), 'The pool is neutrally biased.');
  });
});

describe('shrine news', () => {
  test('the own lines: decisive at once, others 10 s apart', () => {
    const news = new ObjectiveNews();
    assert.deepEqual(texts(news.shrine({ playerId: 1, team: 1, amount: 246 }, roster, 1000)), ['You damage the Chaos Shrine.']);
    assert.deepEqual(texts(news.shrine({ playerId: 1, team: 1, amount: 246 }, roster, 5000)), []);
    assert.deepEqual(texts(news.shrine({ playerId: 1, team: 1, amount: 246 }, roster, 11000)), ['You damage the Chaos Shrine.']);
    const destroyed = news.shrine({ playerId: 1, team: 1, amount: 156 }, roster, 11500);
    assert.deepEqual(texts(destroyed), ['You destroy the Chaos Shrine.']);
    assert.deepEqual(destroyed.toast, { text: 'You destroy the Chaos shrine!', kind: 'good' });
    assert.deepEqual(destroyed.sounds, ['bias', 'shrine']);
    const full = news.shrine({ playerId: 1, team: 2, amount: 100 }, roster, 11600);
    assert.deepEqual([texts(full), full.toast.text, full.sounds], [['You fully restore the Shrine towards Order.'], 'Your shrine is fully restored', ['bias']]);
    assert.deepEqual(texts(news.shrine({ playerId: 1, team: 2, amount: 0 }, roster, 11700)), ['Your bias attempt failed.']);
    assert.deepEqual(texts(news.shrine({ playerId: 3, team: 2, amount: 0 }, roster, 11700)), []);
  });

  test('others: decisive changes logged and toasted; attacks on the own shrine every 12 s', () => {
    const news = new ObjectiveNews();
    const fallen = news.shrine({ playerId: 3, team: 2, amount: 156 }, roster, 0);
    assert.deepEqual([texts(fallen), fallen.toast.text, fallen.sounds], [['Bob destroys the Order Shrine.'], 'Your shrine has fallen!', ['shrine']]);
    assert.equal(news.shrine({ playerId: 3, team: 2, amount: 156 }, roster, 0, { classicPrinted: true }).toast, null);
    assert.equal(news.shrine({ playerId: 5, team: 3, amount: 156 }, roster, 0).toast.text, 'The Balance shrine has fallen');
    assert.deepEqual(texts(news.shrine({ playerId: 3, team: 1, amount: 100 }, roster, 0)), ['Bob fully restores a Shrine to Chaos.']);
    assert.deepEqual(texts(news.shrine({ playerId: 3, team: 3, amount: 240 }, roster, 0)), [], 'others\' damage to another shrine');
    const attack = news.shrine({ playerId: 3, team: 2, amount: 240 }, roster, 1000);
    assert.deepEqual([texts(attack), attack.toast.text], [['Your shrine is under attack!'], 'Your shrine is under attack!']);
    assert.deepEqual(texts(news.shrine({ playerId: 3, team: 2, amount: 240 }, roster, 12999)), []);
    assert.deepEqual(texts(news.shrine({ playerId: 3, team: 2, amount: 240 }, roster, 13000)), ['Your shrine is under attack!']);
  });

  test('a name with markup or patterns stays a reference', () => {
    const news = new ObjectiveNews().shrine({ playerId: 5, team: 1, amount: 156 }, roster, 0);
    assert.equal(texts(news)[0], '<b>$&%s destroys the Chaos Shrine.');
    assert.deepEqual(news.lines[0].parts[0], { ref: 5, text: '<b>$&%s', team: 0, characterClass: 0 });
  });
});

describe('pool news', () => {
  const news = new ObjectiveNews();
  const table = [
    [{ playerId: 1, team: 2, previousTeam: 2, amount: 100 }, false, ['You fully bias the pool towards Order.'], 'The pool is fully Order', ['bias']],
    [{ playerId: 3, team: 1, previousTeam: 1, amount: 100 }, false, ['Bob fully biases a pool to Chaos!'], null, []],
    [{ playerId: 3, team: 1, previousTeam: 1, amount: 100 }, true, ['Bob fully biases a pool to Chaos!'], 'The pool is fully Chaos', []],
    [{ playerId: 1, team: 0, previousTeam: 1, amount: 156 }, false, ['You eliminate the Chaos bias on the pool!'], 'The pool is neutral', ['bias']],
    [{ playerId: 3, team: 0, previousTeam: 2, amount: 156 }, false, ['Bob eliminates the Order bias on a pool!'], 'The pool is neutral', []],
    [{ playerId: 1, team: 2, previousTeam: 0, amount: 30 }, false, ['You bias the pool from Neutral to Order!'], null, ['bias']],
    [{ playerId: 3, team: 1, previousTeam: 0, amount: 30 }, true, ['Bob biases the pool to Chaos.'], 'Chaos is biasing the pool', []],
    [{ playerId: 3, team: 1, previousTeam: 0, amount: 30 }, false, [], null, []],
    [{ playerId: 3, team: 1, previousTeam: 1, amount: 10 }, true, [], null, []],
    [{ playerId: 1, team: 1, previousTeam: 1, amount: 0 }, true, ['Your bias attempt failed.'], null, []],
  ];
  for (const [event, standingIn, lines, toast, sounds] of table) {
    test(JSON.stringify(event), () => {
      const answer = news.pool(event, roster, { standingIn });
      assert.deepEqual([texts(answer), answer.toast?.text ?? null, answer.sounds], [lines, toast, sounds]);
    });
  }
});

describe('orbs', () => {
  test('lines, toasts and sounds', () => {
    const table = [
      [{ event: 1, team: 1, playerId: 1 }, 'You have picked up the Chaos orb!', 'You have the Chaos orb!', true],
      [{ event: 1, team: 2, playerId: 3 }, 'Bob has picked up the Order orb!', 'Bob took your orb!', true],
      [{ event: 1, team: 3, playerId: 3 }, 'Bob has picked up the Balance orb!', 'Bob took the Balance orb', true],
      [{ event: 2, team: 1, playerId: 1 }, 'You have dropped the Chaos orb!', 'You dropped the Chaos orb', false],
      [{ event: 2, team: 2, playerId: 3 }, 'The Order orb has been dropped by Bob.', 'The Order orb was dropped', false],
      [{ event: 3, team: 2, playerId: 3 }, 'The Order orb has been returned to its shrine.', null, true],
      [{ event: 4, team: 2, playerId: 0 }, 'The Order orb has been returned to its shrine.', null, true],
      [{ event: 5, team: 1, playerId: 1 }, 'You have captured the Chaos orb!', 'You captured the Chaos orb!', true],
      [{ event: 5, team: 2, playerId: 3 }, 'Bob has captured the Order orb!', 'Your orb was captured!', true],
      [{ event: 5, team: 3, playerId: 3 }, 'Bob has captured the Balance orb!', 'Chaos captured the Balance orb', true],
    ];
    for (const [event, line, toast, sound] of table) {
      const news = orbNews(event, roster);
      assert.deepEqual([texts(news), news.toast?.text ?? null, news.soundAtPlayer], [[line], toast, sound], JSON.stringify(event));
    }
    assert.deepEqual(texts(orbNews({ event: 9, team: 1, playerId: 3 }, roster)), []);
  });

  test('a capture whose orb\'s shrine has fallen brings the shrine sound; other events and standing shrines do not', () => {
    const shrines = [{ id: 0, team: 1, bias: 0 }, { id: 1, team: 2, bias: 40 }, { id: 255, team: 3, bias: 0 }];
    const table = [
      [{ event: 5, team: 1, playerId: 3 }, ['shrine', 'orb']],
      [{ event: 5, team: 2, playerId: 1 }, ['orb'], 'the Order shrine stands'],
      [{ event: 5, team: 3, playerId: 1 }, ['orb'], 'shrine 255 is none'],
      [{ event: 1, team: 1, playerId: 3 }, ['orb'], 'a pick-up'],
      [{ event: 3, team: 1, playerId: 3 }, ['orb'], 'a return'],
      [{ event: 2, team: 1, playerId: 3 }, [], 'a drop'],
    ];
    for (const [event, sounds, why] of table) assert.deepEqual(orbNews(event, roster, shrines).sounds, sounds, why ?? JSON.stringify(event));
    assert.deepEqual(orbNews({ event: 5, team: 1, playerId: 3 }, roster).sounds, ['orb'], 'no shrines reported');
  });

  test('orb words and the carrying line', () => {
    assert.equal(orbWords({ state: 0, carrier: 0, returnS: 0 }, roster, 0), 'at its shrine');
    assert.equal(orbWords({ state: 1, carrier: 3, returnS: 0 }, roster, 0), 'carried by Bob');
    assert.equal(orbWords({ state: 1, carrier: 1, returnS: 0 }, roster, 0), 'carried by you');
    assert.equal(orbWords({ state: 2, carrier: 0, returnS: 20 }, roster, 4.4), 'dropped (16 s)');
    assert.equal(orbWords({ state: 2, carrier: 0, returnS: 2 }, roster, 9), 'dropped (0 s)');
    assert.equal(orbWords({ state: 255, carrier: 0, returnS: 0 }, roster, 0), 'none');
    assert.equal(carryingOrbText(3), 'Carrying the Balance Orb');
  });
});

test('site counts: closed shrines left out, indestructible for kind 2 or power 0, pools per team', () => {
  const counts = siteCounts(
    [{ team: 1, bias: 40, kind: 0, power: 3 }, { team: 2, bias: 100, kind: 2, power: 3 }, { team: 3, bias: 10, kind: 1 }, { team: 3, bias: 80, kind: 0, power: 0 }, { team: 0, bias: 5 }],
    [{ team: 1, bias: 20 }, { team: 2, bias: 0 }, { team: 7, bias: 40 }, { team: 3, bias: 100 }],
  );
  assert.deepEqual(counts.shrines, [{ team: 1, bias: 40, kind: 'normal' }, { team: 2, bias: 100, kind: 'indestructible' }, { team: 3, bias: 80, kind: 'indestructible' }]);
  assert.deepEqual(counts.pools, { neutral: 2, chaos: 1, order: 0, balance: 1 });
});
