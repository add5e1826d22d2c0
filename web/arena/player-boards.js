import { nameplateOf } from './nameplates.js';
import { floatLift, playerGlow, playerPose, playerStep, poseHeight, poseImage, standInTint } from './player-looks.js';

/**
 * The billboards of the other players: position, pose, image and step, tint, glow, the
 * ghost's translucency, the water cut and the nameplate (built again only when what it shows
 * changed).
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {import('./nameplates.js').PlatePlayer & {
 *   id: number, x: number, y: number, z: number, direction: number, speed: number, diedAt: number | null,
 *   model?: number | null, art?: string | null, artLoaded?: boolean, artScale?: number, floatingMonster?: boolean,
 *   monsterKind?: string | null, seeThrough?: boolean, form?: string | null, waterZ?: number | null }} ShownPlayer
 * @typedef {import('./nameplates.js').PlateViewer & { alive: boolean, translucency: boolean }} BoardViewer
 */

const GHOST_TABLE = 0;
const NO_STAND_IN = Object.freeze({ tint: null, dither: false });
const GHOST_FADE = 0.6;

/** The plate's inputs, compared field by field. */
function plateKey() {
  return { name: '', team: -1, dead: false, ghost: false, status: -1, orbTeam: 0, health: -1, bounty: false, goblin: -1, monster: -1,
    windingUp: false, badge: '', title: '', staff: '', honour: false, bot: false, guildTag: '', guildName: '', guildDisplay: '', teamMarks: true, allyBars: false, colours: null, viewer: null };
}

export class PlayerBoards {
  /** @param {import('./player-looks.js').RemoteWalk} walk */
  constructor(walk) {
    this.walk = walk;
    this.pose = playerPose({ dead: false, diedAt: null, status: 0 }, 0);
    /** @type {Map<number, { key: ReturnType<typeof plateKey>, plate: import('./nameplates.js').Nameplate }>} */
    this.plates = new Map();
  }

  /**
   * @param {Billboard[]} out
   * @param {import('./billboard-pool.js').BillboardPool} pool
   * @param {Iterable<ShownPlayer>} players
   * @param {BoardViewer} viewer
   * @param {import('./view-colours.js').ViewColours} colours
   * @param {number} now
   */
  build(out, pool, players, viewer, colours, now) {
    for (const player of players) {
      if (![player.x, player.y, player.z].every(Number.isFinite)) continue;
      const pose = playerPose(player, now, this.pose);
      const walking = this.walk.walking(player.id, player.speed, now);
      const board = pool.take();
      board.x = player.x;
      board.y = player.y;
      board.z = player.z + (player.floatingMonster && !player.dead ? floatLift(now) : 0);
      board.imagenum = poseImage(player.model, player.characterClass, pose.pose);
      board.art = player.art ?? null;
      board.facing = player.direction & 4095;
      board.step = playerStep(pose, walking, player.diedAt, now);
      board.dying = pose.dying;
      board.height = poseHeight(pose, player.artScale);
      board.id = player.id;
      const stand = player.artLoaded === false ? standInTint({ artLoaded: false, ghost: pose.ghost, goblin: Boolean(player.goblin),
        monsterKind: player.monsterKind, seeThrough: player.seeThrough, form: player.form }) : NO_STAND_IN;
      board.tint = stand.tint;
      board.dither = stand.dither;
      board.glow = playerGlow(player, now);
      if (pose.ghost) {
        if (viewer.translucency) {
          board.translucencyTable = GHOST_TABLE;
          board.seeFade = viewer.alive ? GHOST_FADE : 1;
        } else {
          board.dither = true;
        }
      }
      board.clipZ = typeof player.waterZ === 'number' ? player.waterZ : null;
      board.nameplate = this.#plate(player, pose.ghost, viewer, colours);
      out.push(board);
    }
  }

  /** @param {ShownPlayer} player @param {boolean} ghost @param {BoardViewer} viewer @param {import('./view-colours.js').ViewColours} colours */
  #plate(player, ghost, viewer, colours) {
    let cached = this.plates.get(player.id);
    if (!cached) {
      cached = { key: plateKey(), plate: { text: '', color: '' } };
      this.plates.set(player.id, cached);
    }
    const key = cached.key;
    const goblin = player.goblin ? Math.round(((player.goblin.hp ?? 0) / (player.goblin.maxHp || 1)) * 100) : -1;
    const monster = player.monster ? Math.round(player.monster.hpPct ?? -1) : -2;
    const guildTag = player.guild?.tag ?? '';
    const guildName = player.guild?.name ?? '';
    const same = key.name === player.name && key.team === player.team && key.dead === player.dead && key.ghost === ghost
      && key.status === (player.status & 64) && key.orbTeam === (player.orbTeam ?? 0) && key.health === (player.health ?? -1)
      && key.bounty === Boolean(player.bounty) && key.goblin === goblin && key.monster === monster
      && key.windingUp === Boolean(player.monster?.windingUp) && key.badge === (player.badge ?? '') && key.title === (player.seasonTitle ?? '')
      && key.staff === (player.staff ?? '') && key.honour === Boolean(player.honour) && key.bot === Boolean(player.bot) && key.guildTag === guildTag && key.guildName === guildName
      && key.guildDisplay === viewer.guildDisplay && key.teamMarks === viewer.teamMarks && key.allyBars === viewer.allyBars
      && key.colours === colours && key.viewer === viewer;
    if (same) return cached.plate;
    Object.assign(key, { name: player.name, team: player.team, dead: player.dead, ghost, status: player.status & 64,
      orbTeam: player.orbTeam ?? 0, health: player.health ?? -1, bounty: Boolean(player.bounty), goblin, monster,
      windingUp: Boolean(player.monster?.windingUp), badge: player.badge ?? '', title: player.seasonTitle ?? '', staff: player.staff ?? '',
      honour: Boolean(player.honour), bot: Boolean(player.bot), guildTag, guildName, guildDisplay: viewer.guildDisplay, teamMarks: viewer.teamMarks, allyBars: viewer.allyBars, colours, viewer });
    cached.plate = nameplateOf({ ...player, ghost }, viewer, colours);
    return cached.plate;
  }

  /** @param {number} id */
  forget(id) {
    this.plates.delete(id);
    this.walk.forget(id);
  }
}
