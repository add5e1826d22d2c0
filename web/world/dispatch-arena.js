import { hasFlag as has, withoutType } from '../wire/message-fields.js';
import { NONE } from './raised.js';

/**
 * Arena objectives, world state and the rules the server sends for it.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 */

const NO_POOL = 255;
const PLACED = 0;
const REMOVED = 5;

/**
 * A rules record with its percentages as fractions, lists included.
 * @param {any} value
 * @returns {any}
 */
function withFractions(value) {
  if (Array.isArray(value)) return value.map(withFractions);
  if (typeof value !== 'object' || value === null || value instanceof Uint8Array) return value;
  /** @type {Record<string, unknown>} */
  const out = {};
  for (const [key, field] of Object.entries(value)) {
    if (key === 'type') continue;
    out[key] = key.endsWith('Pct') && typeof field === 'number' ? field / 100 : withFractions(field);
  }
  return out;
}

/** @param {any} site */
const siteOf = (site) => ({ id: site.id, team: site.team, bias: site.bias, power: site.power });

/** @param {any} message */
function physicsOf(message) {
  const unset = message.gravityPm === 0 || message.jumpPm === 0;
  const physics = {
    gravity: unset ? 1 : message.gravityPm / 1000,
    jump: unset ? 1 : message.jumpPm / 1000,
    projectileGravity: unset ? 1 : message.projectileGravityPm / 1000,
    speed: message.speedPm !== 0 && message.speedPm !== 1000 ? message.speedPm / 1000 : 1,
  };
  return Object.values(physics).some((factor) => factor !== 1) ? physics : null;
}

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const arenaHandlers = {
  shrinePoolState(mirror, message, now) {
    mirror.shrines = message.shrines.map(siteOf);
    mirror.pools = message.pools.filter((/** @type {any} */ pool) => pool.id !== NO_POOL).map(siteOf);
    return NONE;
  },
  biasedShrine(mirror, message, now) {
    const shrine = mirror.shrines.find((/** @type {any} */ site) => site.id === message.id);
    if (shrine) {
      shrine.team = message.team;
      shrine.bias = message.bias;
    }
    return [['combat', { ...withoutType(message), type: 'shrine' }]];
  },
  biasedPool(mirror, message, now) {
    const pool = mirror.pools.find((/** @type {any} */ site) => site.id === message.id);
    const previousTeam = pool ? pool.team : 0;
    const previousBias = pool ? pool.bias : 0;
    if (pool) {
      pool.team = message.team;
      pool.bias = message.bias;
    }
    return [['combat', { ...withoutType(message), type: 'pool', previousTeam, previousBias }]];
  },
  biasPace(mirror, message, now) {
    const { flags } = message;
    mirror.biasPace = {
      poolClassPace: has(flags, 1),
      shrineClassPace: has(flags, 2),
      poolBelowAverage: has(flags, 4),
      shrineBelowAverage: has(flags, 8),
      poolCastRule: has(flags, 16),
      siteCastRule: has(flags, 32),
      average: message.average,
      poolTickS: message.poolTickDs / 10,
      shrineTickS: message.shrineTickDs / 10,
      shrineStep: message.shrineStep / 100,
      poolSteps: new Map(
        message.pools
          .filter((/** @type {any} */ pool) => pool.id !== NO_POOL)
          .map((/** @type {any} */ pool) => [pool.id, pool.step / 100]),
      ),
    };
    return NONE;
  },
  orbState(mirror, message, now) {
    mirror.orbs = has(message.flags, 1)
      ? message.orbs.map((/** @type {any} */ orb) => ({
          team: orb.team,
          state: orb.state,
          carrier: orb.carrier,
          x: orb.x,
          y: orb.y,
          z: orb.z,
          returnS: orb.returnS,
          captures: orb.captures,
        }))
      : null;
    if (message.event === 0) return NONE;
    return [['combat', { type: 'orb', event: message.event, team: message.eventTeam, playerId: message.eventPlayer }]];
  },
  wallCount(mirror, message, now) {
    const before = mirror.walls;
    mirror.walls = {
      walls: message.walls,
      most: message.most,
      thins: message.thins,
      capThins: message.capThins,
      castAt: has(message.flags, 1) ? now : (before?.castAt ?? 0),
      replacedAt: has(message.flags, 2) ? now : (before?.replacedAt ?? 0),
      replaced: has(message.flags, 2) ? message.replaced : (before?.replaced ?? 0),
      fellAt: has(message.flags, 4) ? now : (before?.fellAt ?? 0),
    };
    return [['wallCount', mirror.walls]];
  },
  teamHealth(mirror, message, now) {
    if (message.full) mirror.teamHealth.clear();
    for (const row of message.rows) mirror.teamHealth.set(row.id, row.pct);
    return NONE;
  },
  resists(mirror, message, now) {
    if (message.full) mirror.resists.clear();
    for (const row of message.rows) {
      if (row.resist === 0 && row.target === 0) mirror.resists.delete(row.id);
      else mirror.resists.set(row.id, { resist: row.resist, target: row.target });
    }
    return NONE;
  },
  mechanics(mirror, message, now) {
    for (const trigger of message.triggers) {
      mirror.mechanics.set(trigger.id, {
        id: trigger.id,
        on: has(trigger.flags, 1),
        enabled: has(trigger.flags, 2),
        moving: has(trigger.flags, 4),
        height: trigger.height,
        position: trigger.position / 10000,
        hold: trigger.hold,
      });
    }
    return [['mechanics', mirror.mechanics]];
  },
  spellObjects(mirror, message, now) {
    for (const object of message.objects) {
      if (object.state === PLACED) {
        mirror.spellObjects.set(object.id, object);
        mirror.spellListing?.add(object.id);
      } else {
        mirror.spellObjects.delete(object.id);
      }
    }
    return [['spellObjects', message.objects]];
  },
  spellObjectsList(mirror, message, now) {
    if (has(message.flags, 1)) mirror.spellListing = new Set();
    if (!has(message.flags, 2) || !mirror.spellListing) return NONE;
    const listed = mirror.spellListing;
    mirror.spellListing = null;
    const removed = [];
    for (const [id, object] of mirror.spellObjects) {
      if (listed.has(id)) continue;
      mirror.spellObjects.delete(id);
      removed.push({ ...object, state: REMOVED });
    }
    return removed.length > 0 ? [['spellObjects', removed]] : NONE;
  },
  arenaEffects(mirror, message, now) {
    const { flags } = message;
    let lightUntil = 0;
    if (has(flags, 4)) lightUntil = message.lightMs === 0 ? Infinity : now + message.lightMs;
    mirror.arenaFx = {
      flyUntil: has(flags, 1) ? now + message.flyMs : 0,
      pauseUntil: has(flags, 2) ? now + message.pauseMs : 0,
      light: message.light,
      baseLight: message.baseLight,
      lightUntil,
      lightEvent: has(flags, 8),
    };
    return NONE;
  },
  arenaEvents(mirror, message, now) {
    mirror.arenaEvents = {
      goblin: message.goblinId ? { id: message.goblinId, hp: message.goblinHp, maxHp: message.goblinMaxHp } : null,
      bountyId: message.bountyId,
      finale: message.finale,
      phases: message.events.map((/** @type {any} */ event) => ({
        kind: event.kind,
        phase: event.phase,
        endsAt: now + event.msLeft,
      })),
    };
    return [['arenaEvents', mirror.arenaEvents]];
  },
  monsters(mirror, message, now) {
    mirror.monsters = message.monsters.map((/** @type {any} */ monster) => ({
      id: monster.id,
      kind: monster.kind,
      hpPct: monster.hpPct,
      windingUp: has(monster.flags, 1),
    }));
    return [['arenaEvents', mirror.arenaEvents]];
  },
  eventMarks(mirror, message, now) {
    mirror.eventMarks = message.marks.map((/** @type {any} */ mark) => ({
      kind: mark.kind,
      x: mark.x,
      y: mark.y,
      z: mark.z,
      radius: mark.radius,
      endsAt: now + mark.msLeft,
      targetId: mark.targetId,
    }));
    return [['arenaEvents', mirror.arenaEvents]];
  },
  arenaRules(mirror, message, now) {
    const { flags } = message;
    mirror.rules = {
      ghostSpeed: message.ghostSpeed,
      shrineRange: message.shrineRange,
      ruleBits: message.rules,
      callDeadS: message.callDeadS,
      callAgainS: message.callAgainS,
      lookPitchDeg: message.lookPitchDeg || 30,
      healAim: message.healAim1,
      mindWalls: message.mindWalls1,
      ffaRefillS: message.ffaRefillS,
      ffaRefillClericS: message.ffaRefillClericS,
      poolEdge: message.poolEdge1 ? message.poolEdge1 - 1 : 28,
      solidThins: has(flags, 1),
      captureTheFlag: has(flags, 2),
      retailSteps: has(flags, 8),
      aimAssist: has(flags, 16),
      boltLead: has(flags, 32),
      boltPierce: has(flags, 64),
      waterStepOut: has(flags, 128),
      physics: physicsOf(message),
    };
    return NONE;
  },
  statRules(mirror, message, now) {
    const rules = withFractions(message);
    mirror.statRules = rules;
    mirror.castDelayMs = message.castDelayMs;
    mirror.maxLevel = message.maxLevel;
    // Research resets ride on the stat rules' flags: bit 2 allows them, bit 4 makes them free.
    mirror.respecRules = { enabled: has(message.flags, 2), free: has(message.flags, 4) };
    mirror.spellCosts = new Map(message.spellCosts.map((/** @type {any} */ cost) => [cost.spellId, cost.pct / 100]));
    mirror.featTiming = {
      toastSec: message.featToastSec || 4,
      levelUpSec: message.featLevelUpSec || 7,
      maxStacked: message.featMaxStacked || 3,
    };
    return [['statRules', rules]];
  },
  // The spell rules are also kept as they came, for the page's own rules records.
  lightningRules(mirror, message, now) {
    mirror.lightningRules = withFractions(message);
    mirror.ruleMessages.lightning = withoutType(message);
    return [['statRules', mirror.lightningRules]];
  },
  mendingBurstRules(mirror, message, now) {
    mirror.mendingBurstRules = withFractions(message);
    mirror.ruleMessages.mendingBurst = withoutType(message);
    return [['statRules', mirror.mendingBurstRules]];
  },
  lifegivingRules(mirror, message, now) {
    mirror.lifegivingRules = withFractions(message);
    mirror.ruleMessages.lifegiving = withoutType(message);
    return [['statRules', mirror.lifegivingRules]];
  },
};

export const arenaOnlyArena = new Set(['orbState', 'wallCount', 'teamHealth', 'resists', 'spellObjects', 'spellObjectsList']);
