import { applyMonster } from './monster-roles.js';
import {
  BillboardPool, COLOUR_READ_MS, DEFAULT_VIEW_COLOURS, MarkBoards, MarkMasks, PlayerBoards, PoolLabels, RemoteWalk, arenaProps,
  easeToward, emptyList, orbBoards, orbHome, poolSites, shrineMiddles, spellField, viewColours,
} from '../arena/index.js';
import { showsAllyBar, teamColourSettings } from '../classic/team-colours.js';
import { hudSettings } from '../hud/hud-settings.js';
import { PlateTitles } from './plate-titles.js';
import { PlayerRoles, drawnLookArt } from './player-roles.js';

/**
 * The billboards of each frame besides the walls: the arena's props, the placed players at
 * their smoothed (or eased) places with their poses, roles and nameplates, the marks of arena
 * events on the floor, the labels of distant pools and the orbs. Records are pooled; the list
 * is reused.
 *
 * @typedef {object} SceneParts
 * @property {any} record the loaded arena
 * @property {import('../arena/arena-world.js').Arena} world
 * @property {any} session
 * @property {() => { characterClass: number, team: number, alive: boolean, freeForAll: boolean }} viewer
 * @property {(id: number) => number | null} diedAt the session time a player died, while known
 * @property {() => { x: number, y: number }} eye
 * @property {any} [spellBook]
 * @property {() => any[] | null} [fx] the spell effects' billboards of this frame
 * @property {() => any[] | null} [objects] the runes' and auras' billboards of this frame
 * @property {{ lookModel: (wire: number) => number | undefined, lookArt: (wire: number) => string | undefined,
 *   lookNpcOnly?: (wire: number) => boolean }} [looks] the look catalogue: the model and the art a player's look is drawn
 *   with, and whether only non-players wear it
 * @property {(list: any[], pool: BillboardPool) => void} [classFx] adds the class effects' billboards of this frame
 * @property {import('./player-roles.js').LookArtState} [lookArt] whether a look's art is loaded, and its fall-back once missing
 */

const PLATE_SETTINGS_MS = 250;
const BODY_HALF = 22;
const STANDING_HEIGHT = 64;
const CROUCHING_HEIGHT = 32;
const CROUCH_STATUS = 16;
const METEOR = 159;

export class SceneBoards {
  /** @type {any[]} */
  list = [];
  /** @type {Map<number, any>} the shown players, by id */
  shown = new Map();
  coloursAt = -Infinity;
  colours = DEFAULT_VIEW_COLOURS;
  /** @type {Map<number, { team: number, bias: number }>} */
  poolStates = new Map();
  plateSettingsAt = -Infinity;
  /** the plates' settings, read every 250 ms: team marks, ally bars, guild names */
  plateSettings = { teamMarks: true, allyBars: 'clerics', guildDisplay: /** @type {'none' | 'tag' | 'full'} */ ('tag') };
  boardViewer = { characterClass: 0, team: 0, alive: true, freeForAll: false, teamMarks: true, allyBars: false, guildDisplay: /** @type {'tag'} */ ('tag'), translucency: false };
  labelView = { x: 0, y: 0, standingId: -1, overridden: false };

  /** @param {SceneParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.pool = new BillboardPool();
    this.walk = new RemoteWalk();
    this.players = new PlayerBoards(this.walk);
    this.masks = new MarkMasks({ arena: parts.world });
    const meteor = parts.spellBook?.get?.(METEOR);
    const ringImage = meteor ? spellField(meteor, 'imagenum') : 0;
    this.marks = new MarkBoards({ ready: () => false, want() {}, hasPart: () => false, ringImage });
    this.labels = new PoolLabels();
    this.roles = new PlayerRoles();
    this.titles = new PlateTitles();
    this.sites = poolSites(parts.record.grid, parts.record.world ?? { pools: [] });
    this.shrineMiddles = shrineMiddles(parts.record.grid);
  }

  /** @type {{ id: number, x: number, y: number, z: number, half: number, height: number, dead: boolean, team: number }[]} */
  #bodyRecords = [];
  /** @type {{ id: number, x: number, y: number, z: number, half: number, height: number, dead: boolean, team: number }[]} */
  #bodies = [];

  /**
   * The drawn bodies of this frame (the player himself and the placed players at their shown
   * places) with their teams, for the spell effects' hits and the casts' picks; the records
   * are reused.
   * @param {{ x: number, y: number, z: number }} self @param {boolean} crouching
   */
  bodies(self, crouching) {
    const list = this.#bodies;
    emptyList(list);
    this.#body(this.parts.session.arenaPlayerId, self, crouching, Boolean(this.parts.session.vitals?.dead), this.parts.viewer().team);
    for (const shown of this.shown.values()) this.#body(shown.id, shown, (shown.status & CROUCH_STATUS) !== 0 && !shown.dead, Boolean(shown.dead), shown.team);
    return list;
  }

  /**
   * @param {number} id @param {{ x: number, y: number, z: number }} at @param {boolean} low @param {boolean} dead @param {number} team
   */
  #body(id, at, low, dead, team) {
    const used = this.#bodies.length;
    const body = this.#bodyRecords[used] ?? (this.#bodyRecords[used] = { id: 0, x: 0, y: 0, z: 0, half: BODY_HALF, height: 0, dead: false, team: 0 });
    body.id = id;
    body.x = at.x;
    body.y = at.y;
    body.z = at.z;
    body.height = low ? CROUCHING_HEIGHT : STANDING_HEIGHT;
    body.dead = dead;
    body.team = team;
    this.#bodies.push(body);
  }

  /** Where the orbs stand: over their shown carriers, at home in their shrines. */
  orbPlaces = {
    carrierAt: (/** @type {number} */ id) => this.shown.get(id) ?? null,
    homeAt: (/** @type {number} */ team) => orbHome(this.parts.session.shrines, this.shrineMiddles, team),
  };

  /** A movement report of a player arrived. @param {number} id @param {number} now session time */
  moved(id, now) {
    this.walk.note(id, now);
  }

  /** @param {number} id */
  forget(id) {
    this.walk.forget(id);
    this.players.forget(id);
    this.shown.delete(id);
  }

  /**
   * The players at their places of this frame.
   * @param {number} now session time
   * @param {number} dt seconds
   */
  #placePlayers(now, dt) {
    const { session } = this.parts;
    const motion = session.mirror?.motion;
    motion?.frame(now);
    const roles = this.roles;
    roles.take(session.arenaEvents, session.orbs);
    this.titles.take(session);
    for (const player of session.players?.values() ?? []) {
      if (!player.placed) continue;
      let shown = this.shown.get(player.id);
      if (!shown) {
        shown = { id: player.id, x: player.x, y: player.y, z: player.z };
        this.shown.set(player.id, shown);
      }
      const sample = motion?.sample(player.id, now, shown);
      if (sample) {
        shown.x = sample.x;
        shown.y = sample.y;
        shown.z = sample.z ?? player.z;
      } else {
        easeToward(shown, player, dt, roles.isGoblin(player.id));
      }
      if (shown.name !== player.name || shown.lowerName === undefined) shown.lowerName = String(player.name ?? '').toLowerCase();
      shown.name = player.name;
      const guild = session.guildTags?.get(shown.lowerName);
      shown.guild ??= { tag: '', name: '' };
      shown.guild.tag = guild?.tag ?? '';
      shown.guild.name = guild?.guild ?? '';
      shown.team = player.team;
      shown.characterClass = player.class;
      shown.dead = player.dead;
      shown.status = player.status;
      shown.direction = player.direction;
      shown.speed = player.speed;
      shown.diedAt = player.dead ? this.parts.diedAt(player.id) : null;
      shown.health = session.teamHealth?.get(player.id) ?? null;
      shown.model = this.parts.looks?.lookModel(player.look) ?? null;
      drawnLookArt(player.look, this.parts.looks?.lookArt(player.look), this.parts.lookArt, shown);
      roles.apply(shown);
      this.titles.apply(shown, shown.lowerName, Boolean(this.parts.looks?.lookNpcOnly?.(player.look)));
    }
    for (const id of this.shown.keys()) if (!session.players?.get(id)?.placed) this.shown.delete(id);
  }

  /**
   * @param {number} frameTime the animation frame's time (props animate by it)
   * @param {number} now session time
   * @param {number} dt seconds
   */
  build(frameTime, now, dt) {
    const { session, record } = this.parts;
    const list = this.list;
    emptyList(list);
    this.pool.reset();
    if (now - this.coloursAt >= COLOUR_READ_MS || now < this.coloursAt) {
      this.coloursAt = now;
      const style = getComputedStyle(document.documentElement);
      this.colours = viewColours((property) => style.getPropertyValue(property));
    }
    if (now - this.plateSettingsAt >= PLATE_SETTINGS_MS || now < this.plateSettingsAt) {
      this.plateSettingsAt = now;
      const team = teamColourSettings();
      this.plateSettings = { teamMarks: team.teamMarks, allyBars: team.allyBars, guildDisplay: /** @type {'none' | 'tag' | 'full'} */ (hudSettings.choice('guildNames')) };
    }
    for (const prop of arenaProps(record, frameTime)) list.push(prop);
    this.#placePlayers(now, dt);
    for (const shown of this.shown.values()) applyMonster(shown, session.players?.get(shown.id)?.look, session.monsters, this.parts.lookArt);
    const viewer = this.parts.viewer();
    const board = this.boardViewer;
    board.characterClass = viewer.characterClass;
    board.team = viewer.team;
    board.alive = viewer.alive;
    board.freeForAll = viewer.freeForAll;
    board.teamMarks = this.plateSettings.teamMarks;
    board.allyBars = showsAllyBar(this.plateSettings.allyBars, viewer.characterClass);
    board.guildDisplay = this.plateSettings.guildDisplay;
    board.translucency = Boolean(record.translucency);
    this.players.build(list, this.pool, this.shown.values(), board, this.colours, now);
    this.marks.build(list, this.pool, this.masks.frame(now, session.eventMarks ?? []), now);
    const eye = this.parts.eye();
    this.poolStates.clear();
    for (const pool of session.pools ?? []) this.poolStates.set(pool.id, pool);
    this.labelView.x = eye.x;
    this.labelView.y = eye.y;
    this.labels.build(list, this.pool, this.sites, this.poolStates, this.labelView, this.colours);
    const fx = this.parts.fx?.();
    if (fx) for (const board of fx) list.push(board);
    const objects = this.parts.objects?.();
    if (objects) for (const board of objects) list.push(board);
    orbBoards(list, this.pool, session.orbs, this.orbPlaces, session.arenaPlayerId, now);
    this.parts.classFx?.(list, this.pool);
    return list;
  }
}
