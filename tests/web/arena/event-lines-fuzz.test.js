import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  HealLines, KillMemory, ObjectiveNews, calledLine, deathNews, joinedLine, killLine, orbNews, raiseNews, seededRandom,
} from '../../../web/arena/index.js';
import { lineText } from './line-text.js';

// Events from a server that names players, spells and teams the client does not know, with
// names that are not strings, and numbers out of every range: no builder throws, and every
// line is text made of strings and references.
const random = seededRandom(0xbad);
const pick = (list) => list[Math.floor(random() * list.length)];
const odd = [0, 1, 2, 3, 4, 255, 254, 65535, -1, 1.5, Number.NaN, Infinity];
const names = ['Ann', '<b>x</b>', '$&', '%s', '', 42, null, undefined, '$1$`'];
const roster = {
  selfId: 1,
  selfTeam: pick(odd),
  who: (id) => (id % 3 === 0 ? null : { name: pick(names), team: pick(odd), characterClass: pick(odd), monster: id % 7 === 0 ? pick(names) : null }),
  departed: (id) => (id % 5 === 0 ? pick(names) : undefined),
  spellName: (id) => (id % 2 === 0 ? pick(names) : null),
};

/** @param {{ parts: unknown[] } | null} line */
function wellFormed(line) {
  if (!line) return;
  for (const part of line.parts) {
    if (typeof part === 'string') continue;
    assert.equal(typeof part.text, 'string');
    assert.ok([0, 1, 2, 3].includes(part.team), `team ${part.team}`);
  }
  assert.equal(typeof lineText(line.parts), 'string');
}

test('random events never throw and always give well-formed lines', () => {
  const memory = new KillMemory();
  const heals = new HealLines();
  const objectives = new ObjectiveNews();
  for (let i = 0; i < 5000; i++) {
    const a = pick(odd);
    const b = pick(odd);
    const now = i * 37;
    memory.death(a);
    const { again } = memory.kill(a);
    memory.raised(a, b, pick(odd));
    const kill = killLine({ victimId: a, killerId: b, spellId: pick(odd), cause: pick(odd) }, roster, again);
    wellFormed(kill.line);
    assert.ok(kill.toast === null || typeof kill.toast.text === 'string');
    assert.ok(['string', 'object'].includes(typeof deathNews({ victimId: a, killerId: b }, roster).toast));
    wellFormed(raiseNews({ targetId: a, sourceId: b, flag: pick(odd) }, roster, { byPlayer: random() < 0.5, selfWasDead: random() < 0.5 }).line);
    wellFormed(calledLine({ playerId: a, targetId: b, kind: pick(odd) }, roster).line);
    wellFormed(heals.take({ kind: pick([2, 3, 6, 7, 9]), otherId: a, amount: pick(odd), flags: pick(odd), exp: pick(odd) }, roster, { now, missNotes: true }).line);
    for (const line of objectives.shrine({ playerId: a, team: b, amount: pick(odd) }, roster, now).lines) wellFormed(line);
    for (const line of objectives.pool({ playerId: a, team: b, previousTeam: pick(odd), amount: pick(odd) }, roster, { standingIn: true }).lines) wellFormed(line);
    for (const line of orbNews({ event: pick(odd), team: b, playerId: a }, roster).lines) wellFormed(line);
    wellFormed(joinedLine({ name: pick(names), team: pick(odd), characterClass: pick(odd) }));
    if (random() < 0.05) memory.forget(a);
  }
});
