import { field } from '../spells/index.js';
import { directionVector } from './facing.js';
import { SegmentSpan } from './segment-span.js';
import { wallHeight } from './spell-wall-set.js';
import { MOST_WALL_LENGTH, sealWall, trimWall } from './wall-shape.js';

/**
 * The walls, runes and auras that spells leave in the arena, as the live server reports them
 * and as the caster's own prediction shows them at once. The walls stand in the arena's
 * spell-wall set (movement, sight and flights meet them); the set hands the renderers the
 * wall faces and the rune billboards and lets a dispell find its wall.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 * @typedef {import('./spell-wall-set.js').SpellWall} SpellWall
 * @typedef {{ id: number, kind: number, state: number, spellId: number, ownerId: number, team: number, x: number, y: number,
 *   z: number, direction: number, height: number, startHeight: number, ageMs: number, lifeMs: number, otherId: number }} ObjectRow
 * @typedef {SpellWall & { spellId: number, owner: number, team: number, until: number, hp: number }} KeptWall
 * @typedef {{ row: ObjectRow, bornAt: number, until: number }} KeptSign
 * @typedef {{ id: number, spellId: number, owner: number, at: number, wall?: KeptWall, sign?: KeptSign }} Prediction
 * @typedef {{ x1: number, y1: number, x2: number, y2: number, z: number, top: number, art: number | null,
 *   translucency: number | null, bornAt: number, spellId: number, t0: number, t1: number,
 *   skin: { key: string, part: string } | null, step: number }} WallFace `skin` and `step`: full-colour art a class's
 *   effects dress the face in
 * @typedef {{ imagenum: number, x: number, y: number, z: number, step: number, glow: number, translucencyTable: number | null,
 *   spellId: number, noTarget: true }} ObjectBillboard
 */

export const ObjectKind = Object.freeze({ wall: 1, sign: 2, aura: 3 });
export const ObjectState = Object.freeze({ placed: 0, destroyed: 2, dispelled: 3, triggered: 4, removed: 5 });
const YOUNG_MS = 1000;
const LINGER_MS = 2000;
const PREDICTION_MS = 2000;
const MOST_OBJECTS = 1024;
const WALL_ART_FROM = 900;
/** The translucency tables of the teams 0 to 3; other teams use team 0's. */
const TEAM_TABLES = [0, 2, 4, 3];
const span = new SegmentSpan();

/** @param {number} team */
export function teamTable(team) {
  return Number.isInteger(team) && team >= 0 && team <= 3 ? TEAM_TABLES[team] : TEAM_TABLES[0];
}

/** The translucency table a spell's sprite or face is drawn with, or none. @param {Spell} spell @param {number} team */
function translucencyOf(spell, team) {
  if (field(spell.rec, 'translucent') === 0) return null;
  return field(spell.rec, 'alignment_translucent') !== 0 ? teamTable(team) : field(spell.rec, 'trans_color');
}

/** @param {unknown} value */
const finite = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export class SpellObjectSet {
  /**
   * @param {{ arena: import('./arena-world.js').Arena, spells: SpellLists }} parts the arena's
   *   `spellWalls` must be a `SpellWallSet`
   */
  constructor({ arena, spells }) {
    this.arena = arena;
    this.spells = spells;
    this.walls = /** @type {import('./spell-wall-set.js').SpellWallSet} */ (arena.spellWalls);
    /** @type {Map<number, KeptWall>} */
    this.kept = new Map();
    /** @type {Map<number, KeptSign>} runes and auras */
    this.signs = new Map();
    /** @type {Map<number, number>} wall id → the birth its drawing grows from */
    this.drawnBirths = new Map();
    /** @type {Prediction[]} */
    this.predictions = [];
    this.nextPrediction = 1;
    /** @type {WallFace[]} */
    this.facePool = [];
    /** @type {WallFace[]} */
    this.faceList = [];
    /** @type {ObjectBillboard[]} */
    this.billboardPool = [];
    /** @type {ObjectBillboard[]} */
    this.billboardList = [];
  }

  get size() {
    return this.kept.size + this.signs.size;
  }

  /**
   * Takes a server update. Rows of unknown spells are skipped. Answers the bursts of the runes
   * and auras set off or destroyed.
   * @param {ObjectRow[]} rows
   * @param {number} now client milliseconds
   * @param {number} offset the server clock less the client's
   * @returns {{ spell: Spell, x: number, y: number, z: number }[]}
   */
  apply(rows, now, offset) {
    /** @type {{ spell: Spell, x: number, y: number, z: number }[]} */
    const bursts = [];
    for (const row of rows) {
      const spell = this.spells.get(row.spellId);
      if (!spell) continue;
      const bornAt = now - finite(offset) - finite(row.ageMs);
      const until = now - finite(offset) + finite(row.lifeMs);
      if (row.kind === ObjectKind.wall) this.#applyWall(row, spell, bornAt, until);
      else if (row.kind === ObjectKind.sign || row.kind === ObjectKind.aura) {
        if (row.state === ObjectState.placed) {
          this.#applySign(row, bornAt, until);
          continue;
        }
        this.signs.delete(row.id);
        if (row.state === ObjectState.triggered || row.state === ObjectState.destroyed) {
          bursts.push({ spell, x: row.x, y: row.y, z: row.z + field(spell.rec, 'tall') / 2 });
        }
      }
    }
    return bursts;
  }

  /** @param {ObjectRow} row @param {Spell} spell @param {number} bornAt @param {number} until */
  #applyWall(row, spell, bornAt, until) {
    if (row.state !== ObjectState.placed) {
      if (this.kept.delete(row.id)) this.walls.delete(row.id);
      return;
    }
    const before = this.kept.get(row.id);
    if (before && before.x === row.x && before.y === row.y && before.z === row.z && before.direction === (row.direction & 4095)
      && before.maxHeight === row.height && before.startHeight === row.startHeight && before.spellId === row.spellId) {
      before.bornAt = bornAt;
      before.until = until;
      return;
    }
    if (!before && this.size >= MOST_OBJECTS) return;
    /** @type {KeptWall} */
    const built = {
      id: row.id, spellId: row.spellId, owner: row.ownerId, team: row.team, x: row.x, y: row.y, z: row.z,
      direction: row.direction & 4095, length: Math.max(0, Math.min(MOST_WALL_LENGTH, field(spell.rec, 'length'))),
      thick: Math.max(0, Math.min(MOST_WALL_LENGTH, field(spell.rec, 'thick'))), startHeight: row.startHeight,
      maxHeight: row.height, bornAt, until, cv: field(spell.rec, 'collision_velocity'), seeThrough: field(spell.rec, 'transparent') !== 0,
      hp: field(spell.rec, 'hit_points'), seals: [], cut: null,
    };
    const wall = /** @type {KeptWall} */ (trimWall(this.arena, built));
    wall.seals = sealWall(this.arena, wall);
    if (!before && finite(row.ageMs) < YOUNG_MS) {
      const taken = this.#takePrediction(row.ownerId, row.spellId, 'wall');
      if (taken) this.drawnBirths.set(row.id, Math.min(taken.at, bornAt));
    }
    this.kept.set(row.id, wall);
    this.walls.add(wall);
  }

  /** @param {ObjectRow} row @param {number} bornAt @param {number} until */
  #applySign(row, bornAt, until) {
    const before = this.signs.get(row.id);
    if (!before && this.size >= MOST_OBJECTS) return;
    let born = before ? before.bornAt : bornAt;
    if (!before && finite(row.ageMs) < YOUNG_MS) {
      const taken = this.#takePrediction(row.ownerId, row.spellId, 'sign');
      if (taken?.sign) born = Math.min(taken.sign.bornAt, bornAt);
    }
    this.signs.set(row.id, { row: { ...row, direction: row.direction & 4095 }, bornAt: born, until });
  }

  /** Removes and answers the oldest prediction of an owner's spell of that kind. */
  #takePrediction(owner, spellId, kind) {
    const at = this.predictions.findIndex((p) => p.owner === owner && p.spellId === spellId && (kind === 'wall' ? p.wall : p.sign));
    if (at < 0) return null;
    const [taken] = this.predictions.splice(at, 1);
    if (taken.wall) this.walls.delete(taken.wall.id);
    return taken;
  }

  /**
   * Shows the caster's own new wall at once.
   * @param {Spell} spell @param {import('./spell-placement.js').WallShape} shape
   * @param {number} owner @param {number} team @param {number} now
   */
  predictWall(spell, shape, owner, team, now) {
    const id = -this.nextPrediction++;
    /** @type {KeptWall} */
    const wall = {
      id, spellId: spell.id, owner, team, x: shape.x, y: shape.y, z: shape.z, direction: shape.direction, length: shape.length,
      thick: shape.thick, startHeight: shape.startHeight, maxHeight: shape.maxHeight, bornAt: now, until: now + PREDICTION_MS,
      cv: shape.cv, seeThrough: shape.seeThrough, hp: field(spell.rec, 'hit_points'), seals: [], cut: shape.cut,
    };
    wall.seals = sealWall(this.arena, wall);
    this.predictions.push({ id, spellId: spell.id, owner, at: now, wall });
    this.walls.add(wall);
    return wall;
  }

  /**
   * Shows the caster's own new rune at once.
   * @param {Spell} spell @param {{ x: number, y: number, z: number }} place
   * @param {number} owner @param {number} team @param {number} direction @param {number} now
   */
  predictSign(spell, place, owner, team, direction, now) {
    const id = -this.nextPrediction++;
    /** @type {ObjectRow} */
    const row = {
      id, kind: ObjectKind.sign, state: ObjectState.placed, spellId: spell.id, ownerId: owner, team, x: place.x, y: place.y,
      z: place.z, direction: direction & 4095, height: 0, startHeight: 0, ageMs: 0, lifeMs: PREDICTION_MS, otherId: 0,
    };
    const sign = { row, bornAt: now, until: now + PREDICTION_MS };
    this.predictions.push({ id, spellId: spell.id, owner, at: now, sign });
    return sign;
  }

  /** Drops the predictions of a refused cast. @param {number} spellId */
  unpredict(spellId) {
    this.predictions = this.predictions.filter((prediction) => {
      if (prediction.spellId !== spellId) return true;
      if (prediction.wall) this.walls.delete(prediction.wall.id);
      return false;
    });
  }

  /** Drops what ended: objects 2 s after their end, predictions 2 s after they were made. @param {number} now */
  expire(now) {
    for (const [id, wall] of this.kept) {
      if (now > wall.until + LINGER_MS) {
        this.kept.delete(id);
        this.walls.delete(id);
      }
    }
    for (const [id, sign] of this.signs) if (now > sign.until + LINGER_MS) this.signs.delete(id);
    if (this.predictions.some((p) => now > p.at + PREDICTION_MS)) this.unpredictOlder(now - PREDICTION_MS);
    for (const id of this.drawnBirths.keys()) if (!this.kept.has(id)) this.drawnBirths.delete(id);
  }

  /** @param {number} before */
  unpredictOlder(before) {
    this.predictions = this.predictions.filter((prediction) => {
      if (prediction.at >= before) return true;
      if (prediction.wall) this.walls.delete(prediction.wall.id);
      return false;
    });
  }

  /** The face record at a place of the list, made once. @returns {WallFace} */
  #face(count) {
    let face = this.facePool[count];
    if (!face) {
      face = { x1: 0, y1: 0, x2: 0, y2: 0, z: 0, top: 0, art: null, translucency: null, bornAt: 0, spellId: 0, t0: 0, t1: 1, skin: null, step: 0 };
      this.facePool[count] = face;
    }
    this.faceList[count] = face;
    return face;
  }

  /**
   * The wall faces for the renderers: a thick wall's two long sides and two ends, a sheet's
   * one face along its middle, each with the span of the texture it shows. The list and its
   * records are reused by the next call.
   * @param {number} now
   * @returns {WallFace[]}
   */
  faces(now) {
    let count = 0;
    for (const wall of this.kept.values()) count = this.#wallFaces(wall, count, now);
    for (const prediction of this.predictions) if (prediction.wall) count = this.#wallFaces(prediction.wall, count, now);
    this.faceList.length = count;
    return this.faceList;
  }

  /** Fills the faces of one wall from a place of the list on; answers the next place. @param {KeptWall} wall */
  #wallFaces(wall, count, now) {
    const spell = this.spells.get(wall.spellId);
    if (!spell) return count;
    const bornAt = this.drawnBirths.get(wall.id) ?? wall.bornAt;
    const top = wall.z + wallHeight(wall, now, bornAt);
    const texture = field(spell.rec, 'texturenum');
    const art = texture > WALL_ART_FROM ? texture - WALL_ART_FROM : null;
    const translucency = translucencyOf(spell, wall.team);
    const f = directionVector(wall.direction, 0);
    // The length runs along (ux, uy) = (f.y, -f.x), the thickness along f.
    const lx = (f.y * wall.length) / 2;
    const ly = (-f.x * wall.length) / 2;
    const tx = (f.x * wall.thick) / 2;
    const ty = (f.y * wall.thick) / 2;
    const cut = wall.cut;
    const u0 = cut ? cut.u0 : 0;
    const u1 = cut ? cut.u1 : 1;
    const v0 = cut ? cut.v0 : 0;
    const v1 = cut ? cut.v1 : 1;
    const faces = wall.thick > 0 ? 4 : 1;
    for (let side = 0; side < faces; side++) {
      const face = this.#face(count++);
      face.z = wall.z;
      face.top = top;
      face.art = art;
      face.translucency = translucency;
      face.bornAt = bornAt;
      face.spellId = wall.spellId;
      const endFace = side >= 2;
      face.t0 = endFace ? v0 : u0;
      face.t1 = endFace ? v1 : u1;
      // Sides: +thickness from -length to +length, -thickness back; ends: +length, -length.
      const su = side === 0 ? -1 : side === 1 ? 1 : side === 2 ? 1 : -1;
      const sv = side === 0 ? 1 : side === 1 ? -1 : side === 2 ? 1 : -1;
      if (!endFace) {
        face.x1 = wall.x + su * lx + sv * tx;
        face.y1 = wall.y + su * ly + sv * ty;
        face.x2 = wall.x - su * lx + sv * tx;
        face.y2 = wall.y - su * ly + sv * ty;
      } else {
        face.x1 = wall.x + su * lx + sv * tx;
        face.y1 = wall.y + su * ly + sv * ty;
        face.x2 = wall.x + su * lx - sv * tx;
        face.y2 = wall.y + su * ly - sv * ty;
      }
    }
    return count;
  }

  /**
   * The runes and auras as sprites; never targets. The list and its records are reused.
   * @param {number} now
   * @param {boolean} translucencyOn
   * @returns {ObjectBillboard[]}
   */
  billboards(now, translucencyOn) {
    let count = 0;
    for (const sign of this.signs.values()) if (this.#billboard(count, sign, now, translucencyOn)) count++;
    for (const prediction of this.predictions) if (prediction.sign && this.#billboard(count, prediction.sign, now, translucencyOn)) count++;
    this.billboardList.length = count;
    return this.billboardList;
  }

  /** Fills the billboard at a place of the list for a rune or aura; false for an unknown spell. */
  #billboard(count, sign, now, translucencyOn) {
    const spell = this.spells.get(sign.row.spellId);
    if (!spell) return false;
    let billboard = this.billboardPool[count];
    if (!billboard) {
      billboard = { imagenum: 0, x: 0, y: 0, z: 0, step: 0, glow: 0, translucencyTable: null, spellId: 0, noTarget: true };
      this.billboardPool[count] = billboard;
    }
    billboard.imagenum = field(spell.rec, 'imagenum');
    billboard.x = sign.row.x;
    billboard.y = sign.row.y;
    billboard.z = sign.row.z;
    billboard.step = Math.floor(Math.max(0, now - sign.bornAt) / Math.max(30, field(spell.rec, 'image_timer_max') || 80));
    billboard.glow = Math.min(31, Math.round(field(spell.rec, 'light_glow') / 4));
    billboard.translucencyTable = translucencyOn ? translucencyOf(spell, sign.row.team) : null;
    billboard.spellId = spell.id;
    this.billboardList[count] = billboard;
    return true;
  }

  /**
   * The wall a dispell from a place along a direction meets first within the range, at the
   * height of the eye or of the middle of the wall's current height, whichever is lower.
   * @param {number} x @param {number} y @param {number} eye the eye's height
   * @param {number} direction @param {number} range
   * @returns {KeptWall | null}
   */
  dispellTarget(x, y, eye, direction, range) {
    const f = directionVector(direction & 4095, 0);
    const dx = f.x * range;
    const dy = f.y * range;
    const now = this.walls.now();
    let best = Infinity;
    /** @type {KeptWall | null} */
    let first = null;
    for (const wall of this.kept.values()) {
      const height = wallHeight(wall, now);
      const z = Math.min(eye, wall.z + height / 2);
      if (z < wall.z || z > wall.z + height) continue;
      const w = directionVector(wall.direction, 0);
      const ux = w.y;
      const uy = -w.x;
      const u0 = (x - wall.x) * ux + (y - wall.y) * uy;
      const v0 = (x - wall.x) * w.x + (y - wall.y) * w.y;
      const halfT = Math.max(4, wall.thick) / 2;
      const share = span.reset()
        .narrow(u0, dx * ux + dy * uy, -wall.length / 2, wall.length / 2)
        .narrow(v0, dx * w.x + dy * w.y, -halfT, halfT)
        .entry();
      if (share >= 0 && share < best) {
        best = share;
        first = wall;
      }
    }
    return first;
  }

  /** Every rune: its spell, place, owner and team. */
  signShapes() {
    /** @type {{ spellId: number, x: number, y: number, z: number, owner: number, team: number }[]} */
    const shapes = [];
    for (const { row } of this.signs.values()) {
      if (row.kind === ObjectKind.sign) shapes.push({ spellId: row.spellId, x: row.x, y: row.y, z: row.z, owner: row.ownerId, team: row.team });
    }
    return shapes;
  }

  clear() {
    for (const id of this.kept.keys()) this.walls.delete(id);
    for (const prediction of this.predictions) if (prediction.wall) this.walls.delete(prediction.wall.id);
    this.kept.clear();
    this.signs.clear();
    this.drawnBirths.clear();
    this.predictions = [];
  }
}
