// The server's spell rules on their way to a cast's costs: the rules messages come through the
// client's socket and dispatch, the page's spell rules follow the signed-in client, the
// arena's cast rules read them and the session, and Casting charges by them.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { castRules, castState } from '../../../web/arena-screen/cast-rules.js';
import { Casting } from '../../../web/arena/casting.js';
import { SpellRulesSync } from '../../../web/shell/spell-rules-sync.js';
import { defaultLightningRules, grandLevelGate, lifegivingRules, lightningRules, mendingRules } from '../../../web/spells/index.js';
import { freshSessionState, track } from '../../../web/world/index.js';
import { feed, signedInClient } from '../session/session-harness.js';

const GRAND_LIFEGIVING = 372;
const LIGHTNING_II = 86;
const MENDING_BURST_III = 359;

const lifegivingMessage = {
  type: 'lifegivingRules', immunityMs: 1500, costSpellPointsPct: 50, costFatiguePct: 100, grandLevel: 40,
  health2: 55, spellPoints2: 10, fatigue2: 25, health3: 70, spellPoints3: 20, fatigue3: 50,
  health4: 90, spellPoints4: 30, fatigue4: 75, health5: 100, spellPoints5: 100, fatigue5: 100,
};
const lightningMessage = {
  type: 'lightningRules', forkRadius: 160, forkPct: 30, manaPct: 80, fatiguePct: 25, forkSplitPct: 20,
  ranks: [{ base: 16, numDice: 3, dice: 12, forkChancePct: 20, forks: 1, range: 180 }],
};
const mendingMessage = {
  type: 'mendingBurstRules', radius: 100, primaryPct: 100, burstPct: 60, edgePct: 50, maxTargets: 3, fatiguePct: 120, range: 0,
  range2: 0, radius2: 0, range3: 1800, radius3: 150, range4: 0, radius4: 0, range5: 0, radius5: 0,
};

/** A Casting over the session's facts, with only what the costs read. */
function castingFor(session, { level = 30, spellLevel = 13 } = {}) {
  const facts = () => ({ ...castRules(session), level, spellLevel: () => spellLevel, maxSpellPoints: 6000, maxFatigue: 9000 });
  return new Casting({ spells: null, arena: null, movement: null, send: () => {}, facts: /** @type {any} */ (facts) });
}

/** @param {Casting} casting @param {number} id @param {object} [rec] */
const costs = (casting, id, rec = { fatigue: 20, min_fatigue: 0 }) => casting.costs(/** @type {any} */ ({ id, rec }), /** @type {any} */ (casting.facts()));

/** A signed-in client with the page's spell rules bound to it. */
async function boundClient() {
  const { client } = await signedInClient();
  const sync = new SpellRulesSync();
  sync.bind(client);
  return { client, sync };
}

describe('the server\'s spell rules reach the cast costs', () => {
  const syncs = [];
  afterEach(() => syncs.splice(0).forEach((sync) => sync.unbind()));

  test('Grand Lifegiving costs the Lifegiving rules\' shares, before and after the server changes them', async () => {
    const { client, sync } = await boundClient();
    syncs.push(sync);
    assert.deepEqual(costs(castingFor(client), GRAND_LIFEGIVING), { sp: 6000, fatigue: 9000 }, 'the default rules: full bars');
    feed(client, lifegivingMessage);
    assert.equal(lifegivingRules().grandLevel, 40);
    assert.equal(grandLevelGate({ id: GRAND_LIFEGIVING }), 40, 'the level gate follows the rules');
    assert.deepEqual(costs(castingFor(client), GRAND_LIFEGIVING), { sp: 3000, fatigue: 9000 });
    assert.equal(client.lifegivingRules.costSpellPointsPct, 0.5, 'the session keeps the fractions');
    sync.unbind();
    assert.equal(lifegivingRules().grandLevel, 30, 'signed out: the defaults again');
  });

  test('a lightning rules message sets the Lightning spells\' fatigue factor and the page\'s lightning rules', async () => {
    const { client, sync } = await boundClient();
    syncs.push(sync);
    const casting = castingFor(client, { level: 13, spellLevel: 13 });
    assert.deepEqual(costs(casting, LIGHTNING_II), { sp: 1300, fatigue: 2000 }, 'no factor before the message');
    feed(client, lightningMessage);
    assert.deepEqual(costs(casting, LIGHTNING_II), { sp: 1300, fatigue: 500 });
    assert.deepEqual(costs(casting, 12), { sp: 1300, fatigue: 2000 }, 'other spells keep theirs');
    assert.equal(lightningRules().forkRadius, 160);
    assert.deepEqual(lightningRules().ranks[1], defaultLightningRules().ranks[1], 'ranks the message lacks keep their defaults');
  });

  test('a Mending Burst rank pays for its cost position; a mending-burst rules message becomes the page\'s rules', async () => {
    const { client, sync } = await boundClient();
    syncs.push(sync);
    assert.equal(costs(castingFor(client, { spellLevel: 13 }), MENDING_BURST_III).sp, 1200, 'rank III pays position 12');
    assert.equal(costs(castingFor(client, { spellLevel: 13 }), 14).sp, 1300);
    feed(client, mendingMessage);
    assert.equal(mendingRules().range, 1024, 'a range of 0 is 1024');
    assert.equal(mendingRules().fatigue, 1.2);
    assert.deepEqual(mendingRules().higher[3], { range: 1800, radius: 150 });
  });
});

describe('the arena\'s state in a cast\'s facts', () => {
  test('paused spells, a hush on the player and the own songs, from the session\'s messages', () => {
    const session = freshSessionState();
    session.arenaId = 3;
    session.arenaPlayerId = 1;
    const bard = (fields) => ({ type: 'bardSong', bardId: 1, kind: 0, songId: 0, flags: 0, stacks: 0, radius: 0, durationMs: 0, targets: [], ...fields });
    assert.deepEqual(castState(session, 1000), { spellsPaused: false, hushed: false, songs: [] });
    track(session, { type: 'arenaEffects', flags: 2, light: 0, baseLight: 0, flyMs: 0, pauseMs: 3000, lightMs: 0 }, 1000);
    track(session, bard({ bardId: 9, kind: 2, songId: 539, durationMs: 2000, targets: [{ id: 1 }] }), 1000);
    track(session, bard({ songId: 531, stacks: 2 }), 1000);
    track(session, bard({ songId: 534, flags: 16 }), 1000);
    track(session, bard({ bardId: 9, songId: 532 }), 1000);
    assert.deepEqual(castState(session, 2000), { spellsPaused: true, hushed: true, songs: [531, 534] });
    assert.deepEqual(castState(session, 3500), { spellsPaused: true, hushed: false, songs: [531, 534] });
    assert.deepEqual(castState(session, 4000).spellsPaused, false);
  });
});
