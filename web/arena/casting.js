import { Autocast } from '../input/index.js';
import { SpellType, isSongLike, songBase, songOf, translocateRank } from '../spells/index.js';
import { arenaOutput } from './arena-output.js';
import { castCosts, castDelay } from './cast-costs.js';
import { OUT_OF_RANGE, castRefusalText } from './cast-refusals.js';
import { wireDirection } from './facing.js';
import { CELL } from './grid-constants.js';
import { runningTest } from './movement-modifiers.js';
import { boltRay } from './spell-flight.js';
import { MOST_DISTANCE, clamp, spellDistance, spellReach } from './spell-numbers.js';
import { boxPick, conePick, linePick, screenPick } from './spell-picks.js';
import { runePlacementCheck, runeShape, wallPlacement } from './spell-placement.js';
import { spellKind } from './spell-scope.js';

/**
 * A press of the cast control turned into one cast message, after the client's own checks in
 * their fixed order and with the aim resolved by the spell's type, or into one short reason
 * why not. It also answers the server's refusals, repeats held casts (auto-cast) and, on
 * touch, walks before it casts.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 * @typedef {import('./cast-refusals.js').RefusalCode} RefusalCode
 * @typedef {import('./spell-flight.js').TargetBody & { team?: number }} Body
 * @typedef {(name: string, fields: Record<string, number>) => void} MessageSink
 * @typedef {object} CastFacts what the session and the screen know at the moment of the cast
 * @property {number} now
 * @property {Spell | null} readied the spell of the selected slot
 * @property {number} selfId
 * @property {number} team
 * @property {number} characterClass
 * @property {number} level
 * @property {boolean} [dead]
 * @property {boolean} [god]
 * @property {boolean} [frozen] the match is frozen at its start
 * @property {boolean} [spellsPaused] the arena events pause spells
 * @property {boolean} [hushed]
 * @property {boolean} [touch] the attempt comes from touch
 * @property {number} spellPoints hundredths
 * @property {number} fatigue hundredths
 * @property {number} [maxSpellPoints] hundredths
 * @property {number} [maxFatigue] hundredths
 * @property {number} castDelayMs the server's cast delay
 * @property {import('./cast-costs.js').QuicknessRules | null} [statRules]
 * @property {number} [quickness]
 * @property {(spell: Spell) => number} spellLevel
 * @property {(spell: Spell) => number | null} [wildLevel]
 * @property {(spell: Spell) => number} [costFactor]
 * @property {(spell: Spell) => number} [fatigueFactor]
 * @property {import('../spells/lifegiving-rules.js').LifegivingRules} [lifegiving]
 * @property {{ aimAssist?: boolean, boltLead?: boolean, boltPierce?: boolean, healAim?: number, mindWalls?: number,
 *   ruleBits?: number }} rules the arena rules
 * @property {{ poolCastRule?: boolean, siteCastRule?: boolean }} [siteRules]
 * @property {Map<number, { team: number, bias: number }>} [pools] the declared pools by id
 * @property {number[]} [songs] the own songs playing
 * @property {string | null} [stopSongKey] the key bound to stopping a song
 * @property {{ castWarnings?: boolean, autoRun?: boolean, autocast?: boolean }} settings
 * @property {Body[]} bodies the drawn bodies
 * @property {boolean} [pointerLocked]
 * @property {boolean} [held] the cast control is held
 * @property {boolean} [chatOpen]
 * @property {boolean} [menuOpen]
 * @property {{ halfWidthDeg: number, halfHeightDeg: number, project?: ((point: { x: number, y: number, z: number }) => ({ h: number, v: number } | null)) | null }} [view]
 * @typedef {object} OwnBody the own movement as casting uses it
 * @property {{ x: number, y: number, z: number }} body
 * @property {number} yaw radians
 * @property {number} pitch radians
 * @property {boolean} crouching
 * @property {{ forward: number }} gait
 * @property {number} ownSpeed
 * @property {boolean} flyingNow
 * @property {number} glideUntil
 * @property {{ x: number, y: number, z: number } | null} lastSent
 * @property {(now: number, force?: boolean) => unknown} report
 * @typedef {{ direction: number, pitchDeg: number, eyeHeight: number, from: { x: number, y: number, z: number },
 *   feet: { x: number, y: number, z: number }, place: import('./spell-placement.js').Place,
 *   view: NonNullable<CastFacts['view']> }} CastAim
 */

const VALHALLA_MARK = 210;
const SILENT_UNLESS_WARNED = new Set([2, 10, 11, 12]);
const NO_CAST_SOUND_MS = 500;
const ANNOUNCE_MS = 2500;
const REMEMBERED_CODES = 50;
const SONG_TAP_MS = 500;
const WALK_THEN_CAST_MS = 700;
const GLIDE_LEAST_MS = 500;
const DISPELL_RANGE = 400;
const SITE_WINDOW = 96;
const ARCANIST = 1;
const ARCH_MAGUS = 4;
const MENTALIST = 2;
const HEALING_EFFECT = 15;
const AIM_ASSIST_BOLT = { rh: 8, rv: 15 };
const DEFAULT_VIEW = { halfWidthDeg: 45, halfHeightDeg: 30, project: null };

/** A 16-bit coordinate for the wire. @param {number} value */
const coordinate = (value) => clamp(Math.round(Number.isFinite(value) ? value : 0), -32768, 32767);
/** A pitch in whole degrees as a signed byte. @param {number} degrees */
const pitchByte = (degrees) => Math.round(clamp(Number.isFinite(degrees) ? degrees : 0, -89, 89)) & 255;
/** @param {number} degrees */
const pitchWord = (degrees) => Math.round(clamp(Number.isFinite(degrees) ? degrees : 0, -89, 89));

export class Casting {
  /**
   * @param {{ spells: SpellLists, arena: import('./arena-world.js').Arena, movement: OwnBody, send: MessageSink,
   *   facts: () => CastFacts, output?: Partial<import('./arena-output.js').ArenaOutput> | null,
   *   fx?: { predict: Function, predictBolt: Function, refused: Function, castSounds: Function } | null,
   *   objects?: { predictWall: Function, predictSign: Function, unpredict: Function, dispellTarget: Function } | null }} parts
   */
  constructor({ spells, arena, movement, send, facts, output = null, fx = null, objects = null }) {
    this.spells = spells;
    this.arena = arena;
    this.movement = movement;
    this.send = send;
    this.facts = facts;
    this.output = arenaOutput(output);
    this.fx = fx;
    this.objects = objects;
    this.autocast = new Autocast({ enabled: () => this.facts().settings?.autocast !== false });
    this.lastCastAt = -Infinity;
    /** @type {{ at: number, before: number } | null} */
    this.castSent = null;
    /** @type {Map<number, number>} spell id → ready again at */
    this.cooldowns = new Map();
    /** @type {{ yaw: number, pitch: number, direction: number, pitchDeg: number, at: number } | null} */
    this.lastAim = null;
    /** @type {{ x: number, y: number, z: number } | null} */
    this.runeCastAt = null;
    /** @type {RefusalCode[]} */
    this.refusals = [];
    /** @type {Map<RefusalCode, number>} */
    this.announced = new Map();
    this.noCastSoundAt = -Infinity;
    /** @type {{ until: number, lastCastAt: number } | null} */
    this.walkThenCast = null;
    /** @type {{ base: number, at: number } | null} */
    this.songTap = null;
    this.healMisses = 0;
  }

  /** The cast delay now. @param {CastFacts} f */
  delay(f) {
    return castDelay(f.castDelayMs, f.statRules, f.quickness ?? 80);
  }

  /** @param {Spell} spell @param {CastFacts} f */
  costs(spell, f) {
    return castCosts(spell, {
      spellLevel: f.spellLevel(spell),
      characterLevel: f.level,
      wildLevel: f.wildLevel?.(spell) ?? null,
      costFactor: f.costFactor?.(spell) ?? 1,
      fatigueFactor: f.fatigueFactor?.(spell) ?? 1,
      maxSpellPoints: f.maxSpellPoints,
      maxFatigue: f.maxFatigue,
      lifegiving: f.lifegiving,
    });
  }

  /** The reason the costs are not met now, or 0. @param {Spell} spell @param {CastFacts} f */
  #costRefusal(spell, f) {
    const cost = this.costs(spell, f);
    if (f.spellPoints < cost.sp) return 1;
    if (f.fatigue < cost.fatigue) return 10;
    if ((this.cooldowns.get(spell.id) ?? -Infinity) > f.now) return 40;
    return 0;
  }

  /**
   * One cast attempt; `auto` when auto-cast repeats it (then client refusals stay silent).
   * @param {boolean} [auto]
   * @param {{ touch?: boolean, anyway?: boolean }} [how] `anyway` skips the running test
   * @returns {boolean} whether a cast message went out
   */
  cast(auto = false, how = {}) {
    const f = this.facts();
    const now = f.now;
    const spell = f.readied;
    const touch = how.touch ?? Boolean(f.touch);
    const refuse = (code, text) => {
      if (!auto) this.refuse(code, text);
      return false;
    };
    if (!auto && spell) this.autocast.start(spell.id, spellKind(spell.type), Boolean(f.pointerLocked));
    if (!spell) return refuse('empty');
    if (f.dead) return refuse(3);
    if (f.frozen) return refuse(19);
    if (f.spellsPaused) return refuse(14);
    if (this.movement.crouching) return refuse(12);
    const songLike = isSongLike(spell.id);
    const translocation = Boolean(translocateRank(spell.id));
    const running = runningTest(this.movement.gait.forward, this.arena.physics, this.movement.ownSpeed);
    if (!how.anyway && running && !songLike && !translocation && !this.movement.flyingNow) {
      if (touch) {
        this.walkThenCast = { until: now + WALK_THEN_CAST_MS, lastCastAt: this.lastCastAt };
        return false;
      }
      return refuse(11);
    }
    if (this.inBlockingPool(f)) return refuse(15);
    if (f.hushed) return refuse(42);
    const site = this.siteRefusal(f);
    if (site) return refuse(site);
    if (this.#songPlaying(spell, f, auto)) return false;
    const delay = this.delay(f);
    if (!f.god && now - this.lastCastAt < delay) return refuse(2);
    if (!f.god) {
      const code = this.#costRefusal(spell, f);
      if (code === 40) return refuse(40, castRefusalText(40, { spell, waitMs: (this.cooldowns.get(spell.id) ?? now) - now }));
      if (code) return refuse(code);
    }
    const aim = this.#aim(f);
    /** @type {{ shape: import('./spell-placement.js').WallShape } | null} */
    let wall = null;
    if (spell.type === SpellType.wall) {
      const placed = wallPlacement(this.arena, aim.place, spell);
      if ('block' in placed) return refuse(32);
      wall = placed;
    }
    const action = this.#resolve(spell, f, aim, wall);
    if ('refuse' in action) return refuse(action.refuse, action.text);

    this.castSent = { at: now, before: this.lastCastAt };
    this.lastCastAt = now;
    if (this.movement.flyingNow && !songLike && !translocation) this.movement.glideUntil = now + Math.max(GLIDE_LEAST_MS, delay);
    this.movement.report(now, true);
    this.lastAim = { yaw: this.movement.yaw, pitch: this.movement.pitch, direction: aim.direction, pitchDeg: aim.pitchDeg, at: now };
    if (spell.type === SpellType.rune) this.runeCastAt = this.movement.lastSent ? { ...this.movement.lastSent } : { ...aim.feet };
    this.send(action.name, action.fields);
    action.predict?.();
    this.walkThenCast = null;
    this.fx?.castSounds(spell);
    return true;
  }

  /**
   * The aim of this cast: the eye, the facing on the wire and the place the body stands.
   * @param {CastFacts} f @returns {CastAim}
   */
  #aim(f) {
    const body = this.movement.body;
    const eye = this.movement.crouching ? 28 : 54;
    const direction = wireDirection(this.movement.yaw);
    const pitchDeg = clamp(((Number.isFinite(this.movement.pitch) ? this.movement.pitch : 0) * 180) / Math.PI, -89, 89);
    return {
      direction,
      pitchDeg,
      eyeHeight: eye,
      from: { x: body.x, y: body.y, z: body.z + eye },
      feet: { x: body.x, y: body.y, z: body.z },
      place: { x: body.x, y: body.y, feet: body.z, direction },
      view: f.view ?? DEFAULT_VIEW,
    };
  }

  /**
   * The message of the cast by the spell's type and what it predicts, or the refusal.
   * @param {Spell} spell @param {CastFacts} f
   * @param {CastAim} aim
   * @param {{ shape: import('./spell-placement.js').WallShape } | null} wall
   * @returns {{ name: string, fields: Record<string, number>, predict?: () => void } | { refuse: RefusalCode, text?: string }}
   */
  #resolve(spell, f, aim, wall) {
    const spellId = spell.id;
    const now = f.now;
    const { direction, pitchDeg, from, feet } = aim;
    const place = { spellId, x: coordinate(feet.x), y: coordinate(feet.y), z: coordinate(feet.z), direction };
    switch (spell.type) {
      case SpellType.projectile:
        return {
          name: 'castProjectile',
          fields: { ...place, angle: pitchByte(pitchDeg) },
          predict: () => this.fx?.predict(spell, { owner: f.selfId, team: f.team, x: feet.x, y: feet.y, z: feet.z, eye: aim.eyeHeight, direction, pitch: pitchDeg }, now),
        };
      case SpellType.bolt:
        return { name: 'castBolt', fields: { spellId, direction, pitch: pitchByte(pitchDeg) }, predict: () => this.#predictBolt(spell, f, aim) };
      case SpellType.target:
        return this.#targeted(spell, f, aim);
      case SpellType.effect:
      case SpellType.healing:
        return { name: 'castEffect', fields: { spellId } };
      case SpellType.wall:
        return {
          name: 'castWall',
          fields: place,
          predict: () => wall && this.objects?.predictWall(spell, wall.shape, f.selfId, f.team, now),
        };
      case SpellType.rune:
        return {
          name: 'castSign',
          fields: { ...place, team: f.team & 255 },
          predict: () => {
            if (runePlacementCheck(this.arena, aim.place, spell) === null) {
              this.objects?.predictSign(spell, runeShape(spell, aim.place), f.selfId, f.team, direction, now);
            }
          },
        };
      case SpellType.dispell: {
        const range = spellDistance(spell, 'range') || DISPELL_RANGE;
        const target = this.objects?.dispellTarget(feet.x, feet.y, from.z, direction, range) ?? null;
        if (!target) return { refuse: 25 };
        return { name: 'castDispell', fields: { objectId: target.id & 0xffff, spellId } };
      }
      case SpellType.teleport: {
        if (translocateRank(spellId)) return { name: 'castTranslocate', fields: { spellId, direction, pitch: pitchWord(pitchDeg) } };
        const pick = this.#pick(spell, f, aim, spellRange(spell));
        return { name: 'calledGhost', fields: { spellId, targetId: (pick?.id ?? 0) & 255 } };
      }
      default:
        return { refuse: 9 };
    }
  }

  /** @param {Spell} spell @param {CastFacts} f @param {CastAim} aim */
  #targeted(spell, f, aim) {
    const spellId = spell.id;
    const range = spellRange(spell);
    const bodies = this.#candidates(spell, f);
    const mode = this.#sightMode(spell, f);
    const sight = { from: aim.from, direction: aim.direction, pitch: aim.pitchDeg, bodies, mode };
    const message = (pick, aimed) => ({
      name: 'castTargeted',
      fields: { spellId, targetId: pick ? pick.id : 0, direction: aimed && pick ? pick.direction : 0, pitch: aimed && pick ? pitchByte(pick.pitchDeg) : 0, aimed: aimed ? 1 : 0 },
    });
    if (this.#healingTarget(spell)) {
      const healAim = f.rules.healAim ?? 0;
      const pick = linePick(this.arena, { ...sight, length: range })
        ?? boxPick(this.arena, healAim > 0 ? { ...sight, range, coneDeg: healAim - 1 } : { ...sight, range, coneDeg: 3, toMiddle: true });
      if (pick) return message(pick, true);
      this.healMisses += 1;
      this.output.healMiss();
      return message(null, false);
    }
    const assist = Boolean(f.rules.aimAssist);
    let pick = assist
      ? screenPick(this.arena, { ...sight, range, ...aim.view })
      : linePick(this.arena, { ...sight, length: MOST_DISTANCE });
    if (!pick && spell.friendly !== 0) {
      if (!assist) pick = conePick(this.arena, { ...sight, range });
      if (!pick) return { name: 'castTargeted', fields: { spellId, targetId: f.selfId, direction: 0, pitch: 0, aimed: 0 } };
    }
    if (!pick) return assist ? { refuse: 6 } : { refuse: 'aim' };
    if (pick.distance > range) return { refuse: 6, text: OUT_OF_RANGE };
    return message(pick, true);
  }

  /** The body a ghost call or a locked bolt aims at. @param {Spell} spell @param {CastFacts} f */
  #pick(spell, f, aim, range) {
    const sight = { from: aim.from, direction: aim.direction, pitch: aim.pitchDeg, bodies: this.#candidates(spell, f), mode: this.#sightMode(spell, f) };
    return f.rules.aimAssist ? screenPick(this.arena, { ...sight, range, ...aim.view }) : linePick(this.arena, { ...sight, length: range });
  }

  /** @param {Spell} spell @param {CastFacts} f @param {CastAim} aim */
  #predictBolt(spell, f, aim) {
    if (!this.fx) return;
    const rules = f.rules;
    const range = spellRange(spell);
    const locks = (Boolean(rules.aimAssist) || rules.boltLead === false) && !rules.boltPierce;
    const locked = locks ? this.#pick(spell, f, aim, range) : null;
    const direction = locked ? locked.direction : aim.direction;
    const pitch = locked ? locked.pitchDeg : aim.pitchDeg;
    const bodies = this.#candidates(spell, f);
    const ray = boltRay(this.arena, aim.from, direction, pitch, range, bodies, rules.aimAssist ? AIM_ASSIST_BOLT : {});
    this.fx.predictBolt(spell, { owner: f.selfId, team: f.team, from: aim.from, direction, pitch, distance: ray.distance, targetId: locked?.id ?? ray.target ?? 0 }, f.now);
  }

  /**
   * The bodies a pick may choose: not the caster; the dead only for spells friendly to the
   * dead and teleports; own-team bodies for friendly spells and teleports, the others for
   * hostile ones.
   * @param {Spell} spell @param {CastFacts} f
   */
  #candidates(spell, f) {
    const teleport = spell.type === SpellType.teleport;
    const friendly = spell.friendly !== 0 || teleport;
    const forDead = spell.friendly === 2 || teleport;
    return (f.bodies ?? []).filter((body) => {
      if (body.id === f.selfId) return false;
      if (body.dead && !forDead) return false;
      const own = f.team !== 0 && body.team === f.team;
      return friendly ? own : !own;
    });
  }

  /** @param {Spell} spell */
  #healingTarget(spell) {
    return spell.type === SpellType.target && this.spells.effectSpell(spell, 'target')?.effect === HEALING_EFFECT;
  }

  /** Which spell walls block the sight of this spell's picks. @param {Spell} spell @param {CastFacts} f */
  #sightMode(spell, f) {
    const mind = spell.type === SpellType.target && spell.friendly === 0
      && (this.spells.places.get(spell.id) ?? []).some((place) => this.spells.listClass(place.list) === MENTALIST);
    if (!mind && !this.#healingTarget(spell)) return 'solid';
    const walls = f.rules.mindWalls ?? 0;
    return walls >= 3 ? 'none' : walls === 2 ? 'opaque' : 'solid';
  }

  /** The cell mark under the feet when they stand within 96 above its floor, else 0. */
  #markUnderFeet() {
    const { x, y, z } = this.movement.body;
    const grid = this.arena.grid;
    const cx = Math.floor(x / CELL);
    const cy = Math.floor(y / CELL);
    if (!grid.inside(cx, cy)) return 0;
    const floor = grid.surfaceAt(x, y).floorH;
    if (z < floor - 1 || z - floor > SITE_WINDOW) return 0;
    return grid.fields(cx, cy)[8] & 0xffff;
  }

  /** Whether the feet stand in a Valhalla cell. */
  inValhalla() {
    return this.#markUnderFeet() === VALHALLA_MARK;
  }

  /** Whether the feet stand in a pool that forbids casting here. @param {CastFacts} f */
  inBlockingPool(f) {
    if (!f.siteRules?.poolCastRule || ((f.rules.ruleBits ?? 0) & 8) !== 0) return false;
    const mark = this.#markUnderFeet();
    if (mark < 120 || mark > 148 || mark - 120 >= 29) return false;
    const pool = f.pools?.get(mark - 120);
    if (!pool || f.team === 0 || f.characterClass === ARCANIST || f.characterClass === ARCH_MAGUS) return false;
    return !(pool.team === f.team && pool.bias >= 100);
  }

  /** The refusal code of a no-cast place under the feet (16 Valhalla, 17 shrine, 18 other), else 0. @param {CastFacts} f */
  siteRefusal(f) {
    if (!f.siteRules?.siteCastRule || f.characterClass === ARCH_MAGUS) return 0;
    const mark = this.#markUnderFeet();
    if (mark === VALHALLA_MARK) return 16;
    if (mark >= 150 && mark <= 168) return 17;
    if (mark >= 211 && mark <= 219) return 18;
    return 0;
  }

  /**
   * A song that is already playing is not cast again: a second press within 500 ms lets it
   * fall silent, a first press tells how.
   * @param {Spell} spell @param {CastFacts} f @param {boolean} auto
   */
  #songPlaying(spell, f, auto) {
    const base = songBase(spell.id);
    if (!base) return false;
    const playing = (f.songs ?? []).find((id) => songBase(id) === base);
    if (playing === undefined) return false;
    if (auto) return true;
    if (this.songTap && this.songTap.base === base && f.now - this.songTap.at <= SONG_TAP_MS) {
      this.songTap = null;
      this.send('stopSong', { songId: playing });
      return true;
    }
    this.songTap = { base, at: f.now };
    const name = this.spells.get(playing)?.name || songOf(playing)?.key || 'That song';
    const key = f.stopSongKey ? `, press ${f.stopSongKey}` : '';
    this.output.songNote(`${name} is already playing - double-tap it${key} or click the song bar to stop it.`);
    return true;
  }

  /**
   * The feedback of a refusal: the no-cast sound, the rumble, and (once per 2500 ms for a code)
   * the toast and the chat line.
   * @param {RefusalCode} code
   * @param {string} [text]
   */
  refuse(code, text = castRefusalText(code)) {
    const f = this.facts();
    const now = f.now;
    const warned = Boolean(f.settings?.castWarnings);
    if (typeof code === 'number' && SILENT_UNLESS_WARNED.has(code) && !warned) return;
    if (now - this.noCastSoundAt >= NO_CAST_SOUND_MS) {
      this.noCastSoundAt = now;
      this.output.noCastSound();
    }
    this.refusals.push(code);
    if (this.refusals.length > REMEMBERED_CODES) this.refusals.shift();
    this.output.rumble('refused');
    if (now - (this.announced.get(code) ?? -Infinity) < ANNOUNCE_MS) return;
    this.announced.set(code, now);
    const flying = this.movement.flyingNow;
    let toast = text;
    if (code === 11) {
      toast = flying
        ? "Can't cast while flying forward fast - strafe, back up or slow down"
        : f.settings?.autoRun ? "Can't cast while running - press R to walk" : "Can't cast while running - release Shift";
    } else if (code === 10) {
      toast = 'Too tired to cast - rest a moment';
    }
    this.output.toast(toast, 'refused');
    this.output.chatLine(code === 11 && flying ? 'You cannot cast while flying forward fast.' : text, 'warn', 'combat');
    if (code === 1) this.output.tip('outOfPower');
  }

  /**
   * The server refused a cast: its predictions go, the cast delay it took is given back
   * (not for reason 2), a wait starts its cool-down, and the reason is shown.
   * @param {{ spellId: number, reason: number, waitMs: number }} event
   */
  castFailed({ spellId, reason, waitMs }) {
    const spell = this.spells.get(spellId);
    if (!spell) return;
    const f = this.facts();
    this.fx?.refused(spellId);
    if (reason !== 2 && this.castSent) {
      this.lastCastAt = this.castSent.before;
      this.castSent = null;
    }
    this.objects?.unpredict(spellId);
    if (reason === 45 && translocateRank(spellId)) this.output.translocateFailed();
    const wait = Number.isFinite(waitMs) ? Math.max(0, waitMs) : 0;
    if (reason === 40) this.cooldowns.set(spellId, f.now + wait);
    if (this.autocast.active && reason === 2) return;
    this.autocast.stop(/** @type {any} */ ('refused'));
    this.refuse(reason, castRefusalText(reason, { spell, waitMs: wait }));
  }

  /** Each frame: walk then cast (touch) and auto-cast. */
  update() {
    const f = this.facts();
    const pending = this.walkThenCast;
    if (pending) {
      if (this.lastCastAt !== pending.lastCastAt) this.walkThenCast = null;
      else if (!runningTest(this.movement.gait.forward, this.arena.physics, this.movement.ownSpeed)) {
        this.walkThenCast = null;
        this.cast(false, { touch: true });
      } else if (f.now >= pending.until) {
        this.walkThenCast = null;
        this.cast(false, { touch: true, anyway: true });
      }
    }
    const readied = f.readied;
    const affordable = Boolean(f.god) || (readied !== null && this.#costRefusal(readied, f) === 0);
    const due = this.autocast.due({
      enabled: f.settings?.autocast !== false,
      held: Boolean(f.held),
      dead: Boolean(f.dead),
      chatOpen: Boolean(f.chatOpen),
      menuOpen: Boolean(f.menuOpen),
      locked: Boolean(f.pointerLocked),
      readied: readied?.id ?? null,
      now: f.now,
      lastCast: this.lastCastAt,
      delay: this.delay(f),
      affordable,
    });
    if (due) this.cast(true);
  }
}

/** A spell's range for picks: its reach, else as far as the wire reaches. @param {Spell} spell */
function spellRange(spell) {
  return spellReach(spell) || MOST_DISTANCE;
}

