import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { CooldownTracker, castWarningShown, combatLine, cooldownText, expLine } from '../../../web/hud/combat-lines.js';
import { dmBannerText } from '../../../web/hud/dm-banners.js';
import { lightLine, lightNotice } from '../../../web/hud/light-notices.js';

const NAMES = new Map([[3, 'Cass'], [9, 'Zed']]);
/** Line parts as the arena screen would read them: a reference becomes the name, capitalised when asked. */
const read = (line) => line.parts.map((part) => (typeof part === 'string' ? part : part.capital ? `[${NAMES.get(part.ref)}]` : NAMES.get(part.ref))).join('');
const log = (fields) => ({ kind: 0, otherId: 3, amount: 0, power: 0, resisted: 0, flags: 0, ...fields });

describe('combat lines', () => {
  test('the player\'s hits', () => {
    const cases = [
      [log({ amount: 25 }), 'Fireball', 'You hit Cass for 25 with Fireball.'],
      [log({ amount: 25, power: 1, flags: 1, resisted: 5 }), 'Fireball', 'You hit Cass for 25 and drain 1 spell point with Fireball (blast) (5 resisted).'],
      [log({ amount: 10, flags: 4 | 8 }), null, 'You hit Cass for 10 (invulnerable).'],
      [log({ amount: 10, flags: 8 }), null, 'You hit Cass for 10 (protected: Arch Magus testing).'],
      [log({ power: 15 }), 'Mind Drain', 'You drain Cass of 15 spell points with Mind Drain.'],
      [log({ power: 1 }), null, 'You drain Cass of 1 spell point.'],
      [log({}), 'Fireball', '[Cass] resists your Fireball.'],
      [log({}), null, '[Cass] resists your spell.'],
    ];
    for (const [event, spell, text] of cases) {
      const line = combatLine(event, spell);
      assert.equal(read(line), text);
      assert.equal(line.cls, 'hit');
    }
  });

  test('hits on the player, with a creature\'s own words', () => {
    const words = { creatureWords: (id, amount) => (id === 9 ? { subject: 'The golem', rest: ` crushes you for ${amount}` } : null) };
    const cases = [
      [log({ kind: 1, amount: 30 }), 'Lightning', 'Cass', '[Cass] hits you for 30 with Lightning.'],
      [log({ kind: 1, otherId: 0, amount: 7 }), null, 'Something', 'Something hits you for 7.'],
      [log({ kind: 1, power: 2 }), null, 'Cass', '[Cass] drains you of 2 spell points.'],
      [log({ kind: 1, otherId: 9, amount: 40, power: 3, flags: 4 }), 'Stomp', 'golem', 'The golem crushes you for 40 and drain 3 spell points (invulnerable).'],
    ];
    for (const [event, spell, , text] of cases) {
      const line = combatLine(event, spell, words);
      assert.equal(read(line), text);
      assert.equal(line.cls, 'hurt');
    }
    assert.equal(combatLine(log({ kind: 2 }), null), null, 'heal lines are the arena screen\'s');
  });

  test('experience lines', () => {
    const creature = (id) => (id === 9 ? 'Chaos Goblin' : null);
    const name = (id) => NAMES.get(id) ?? `#${id}`;
    const exp = (fields) => expLine({ kind: 0, amount: 0, otherId: 0, gapPct: 0, ...fields }, creature, name);
    const cases = [
      [{ kind: 7, amount: -20 }, '-20 exp (death)'],
      [{ kind: 0, amount: 12, otherId: 3 }, '+12 exp (hit Cass)'],
      [{ kind: 1, amount: 40, otherId: 3, gapPct: 50 }, '+40 exp (kill Cass; level gap -50%)'],
      [{ kind: 5, amount: 30, otherId: 3 }, '+30 exp (raise Cass)'],
      [{ kind: 3, amount: 0, otherId: 3 }, '+0 exp (shrine)'],
      [{ kind: 6, amount: 200, otherId: 9 }, '+200 exp (Chaos Goblin slain)'],
      [{ kind: 6, amount: 100, otherId: 3 }, '+100 exp (bounty on Cass)'],
      [{ kind: 6, amount: 100 }, '+100 exp (match bonus)'],
      [{ kind: 10, amount: 80 }, '+80 exp (bounty)'],
      [{ kind: 10, amount: 80, otherId: 3 }, '+80 exp (bounty on Cass)'],
      [{ kind: 11, amount: 500, reward: 'Shrine Keeper' }, '+500 exp (quest: Shrine Keeper)'],
      [{ kind: 12, amount: 50 }, '+50 exp (feat)'],
      [{ kind: 14, amount: 5 }, '+5 exp (song assist)'],
    ];
    for (const [fields, text] of cases) assert.equal(exp(fields), text);
  });

  test('cool-downs: the seconds named, and the tracker forgets a passed wait', () => {
    assert.equal(cooldownText('Fireball', 500), 'Fireball is not ready yet (1 s).');
    assert.equal(cooldownText('Fireball', 1001), 'Fireball is not ready yet (2 s).');
    assert.equal(cooldownText('Fireball', 0), 'Fireball is not ready yet (1 s).');
    const tracker = new CooldownTracker();
    assert.equal(tracker.left(7, 0), 0);
    tracker.told(7, 1500, 1000);
    assert.equal(tracker.left(7, 1200), 1300);
    assert.equal(tracker.left(7, 2500), 0);
    assert.equal(tracker.left(7, 1200), 0, 'forgotten once passed');
  });

  test('cast-blocked messages', () => {
    for (const code of [2, 10, 11, 12]) {
      assert.equal(castWarningShown(code, false), false);
      assert.equal(castWarningShown(code, true), true);
    }
    for (const code of [1, 3, 40]) assert.equal(castWarningShown(code, false), true);
  });

  test('a private message of 200 characters is cut to at most 80 with "…"', () => {
    const words = 'lorem ipsum dolor sit amet '.repeat(8).slice(0, 200);
    const cut = dmBannerText(words);
    assert.ok(cut.length <= 80);
    assert.ok(cut.endsWith('…'));
    assert.equal(cut, `${words.slice(0, words.lastIndexOf(' ', 78))}…`, 'at the last blank past 60 %');
    const solid = 'x'.repeat(200);
    assert.equal(dmBannerText(solid), `${'x'.repeat(79)}…`);
    const early = `${'y'.repeat(40)} ${'z'.repeat(100)}`;
    assert.equal(dmBannerText(early), `${early.slice(0, 79)}…`, 'a blank before 60 % is not used');
    assert.equal(dmBannerText('  hi \n\t there  '), 'hi there');
    assert.equal(dmBannerText('a'.repeat(80)), 'a'.repeat(80));
  });

  test('light lines and notices', () => {
    assert.equal(lightLine(null, 0), null);
    assert.equal(lightLine({ mood: 1, until: Infinity, halloweenEvent: false }, 0), 'Arena: night');
    assert.equal(lightLine({ mood: 1, until: 65_001, halloweenEvent: false }, 0), 'Arena: night – 1:06');
    assert.equal(lightLine({ mood: 2, until: 30_000, halloweenEvent: true }, 0), 'Halloween blackout – 0:30');
    assert.equal(lightLine({ mood: 2, until: Infinity, halloweenEvent: false }, 0), 'Arena: Halloween lights');
    assert.equal(lightLine({ mood: 1, until: 500, halloweenEvent: false }, 500), null, 'over');
    const night = { mood: 1, until: Infinity, halloweenEvent: false };
    const halloween = { mood: 2, until: Infinity, halloweenEvent: false };
    const cases = [
      [null, night, 'Night has fallen on this arena', 'warning'],
      [halloween, night, 'Night falls', 'warning'],
      [null, halloween, 'The lights gutter out... something stirs', 'warning'],
      [halloween, null, 'The lights sputter back to life', 'good'],
      [night, null, 'Night lifts', 'good'],
    ];
    for (const [before, after, text, kind] of cases) assert.deepEqual(lightNotice(before, after), { text, kind });
    assert.equal(lightNotice(night, { ...night, until: 5 }), null);
  });
});
