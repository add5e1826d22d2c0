import { MATCH_MODE } from '../../../hud/match-table.js';
import { className } from '../../../shell/character-classes.js';
import { stableCanvas } from '../../kit/canvas-tools.js';

/**
 * A scripted match for the HUD's demo page: a roster, a match table, a plan grid, and a
 * script that moves the values as a minute of play would.
 */

const NAMES = ['Ayla', 'Borin', 'Cassia', 'Dremel', 'Elowen', 'Fenwick', 'Gwyn', 'Harrow', 'Isolde', 'Jory', 'Kestrel', 'Lark'];

/** A 40 by 30 plan: open cells inside a wall, with a few pillars. */
const PLAN = Object.freeze({
  width: 40,
  height: 30,
  isOpen: (/** @type {number} */ x, /** @type {number} */ y) => x > 0 && y > 0 && x < 39 && y < 29 && !(x % 8 === 4 && y % 6 === 3),
  isVoid: () => false,
});

export class DemoMatch {
  /** @param {{ grid: number | null, plan: boolean, freeForAll: boolean, players?: number }} options */
  constructor({ grid, plan, freeForAll, players = NAMES.length }) {
    this.grid = grid;
    this.plan = plan;
    this.mode = freeForAll ? MATCH_MODE.freeForAll : MATCH_MODE.conquest;
    this.frame = 0;
    this.started = Date.now();
    this.me = { x: 20 * 64, y: 15 * 64 };
    /** @type {{ spellId: number, slot: number }[]} */
    this.readied = [];
    /** @type {import('../../../hud/countdown-frame.js').CountdownPhase | null} the phase a check sets for the countdown */
    this.countdown = null;
    const names = Array.from({ length: players }, (_, i) => NAMES[i] ?? `Mage ${i + 1}`);
    this.players = names.map((name, i) => ({
      id: i + 1, team: freeForAll ? 0 : (i % 3) + 1, class: i % 7, level: 10 + i, realLevel: 10 + i, score: 20 - i, kills: 12 - (i % 5), deaths: i % 4,
      raises: i % 3, damage: 0, healing: 0, shrine: 0, shrinesDestroyed: 0, pools: 0, ping: 40 + i * 7, flags: i === 9 ? 1 : i === 4 ? 2 : 0, name,
    }));
  }

  /** @param {import('../../../gamefiles/index.js').GameFileStore} files */
  facts(files) {
    const match = this;
    const labelOf = (/** @type {number} */ id) => {
      const player = match.players.find((p) => p.id === id);
      return player ? { name: player.name, cls: className(player.class) } : null;
    };
    return {
      character: () => ({ name: 'Ayla', team: match.players[0].team || 1, level: 10, realLevel: 12, class: 0, model: 0, experience: 123456 }),
      mages: () => match.players.map((p) => ({ id: p.id, name: p.name, team: p.team, level: p.level, dead: (p.flags & 2) !== 0, me: p.id === 1 })),
      freeForAll: () => match.mode === MATCH_MODE.freeForAll,
      clock: () => {
        const left = Math.max(0, 900 - Math.floor(match.frame / 60));
        return `${Math.floor(left / 60)}:${String(left % 60).padStart(2, '0')}`;
      },
      ended: () => false,
      table: () => ({
        match: 42, state: 0, winner: 0, countdown: 0, nextMatch: 30, remaining: 900, at: match.started, timeLimit: 900, killLimit: 0, flags: 0,
        shrines: match.mode === MATCH_MODE.freeForAll ? [] : [{ team: 1, kind: 0, bias: 100 }, { team: 2, kind: 0, bias: 60 }, { team: 3, kind: 0, bias: 0 }],
        players: match.players,
      }),
      scoreContext: () => ({ now: Date.now(), me: 1, mode: match.mode, arena: 'Thunder Keep', pools: [1, 2, 0, 1], showBots: false, labelOf, markOf: () => '', ascensionOf: () => '' }),
      arena: () => ({ grid: match.grid, plan: match.plan ? PLAN : null }),
      files,
      places: () => ({ me: match.me, mates: [{ x: match.me.x + 300, y: match.me.y - 200, team: 1, dead: false }, { x: match.me.x - 400, y: match.me.y + 100, team: 1, dead: true }], pools: [{ x: 10 * 64, y: 10 * 64, team: 2 }], valhalla: false }),
      status: () => ({ score: ['Score 7'] }),
      spellLists: () => [
        { name: 'Fire', level: 5, spells: Array.from({ length: 14 }, (_, i) => ({ id: 100 + i, name: `Fire spell ${i + 1}`, description: 'Burns.' })) },
        { name: 'Water', level: 3, spells: [{ id: 200, name: 'Frost', description: 'Chills.' }] },
      ],
      belowRealLevel: () => true,
      slotKey: (/** @type {number} */ slot) => String((slot + 1) % 10),
      countdown: () => match.countdown,
      serverNow: () => match.now(),
      picture: async (/** @type {number} */ image) => demoPicture(image),
    };
  }

  actions() {
    return {
      selectSlot: (/** @type {number} */ slot) => this.hud?.spellBar(this.slots(), slot),
      readySpell: (/** @type {number} */ spellId, /** @type {number} */ slot) => this.readied.push({ spellId, slot }),
      openLoadouts: null,
    };
  }

  slots() {
    return [
      { spellId: 1, name: 'Fireball', usable: true, tip: 'A ball of fire.' }, { spellId: 2, name: 'Heal', usable: true }, null,
      { spellId: 3, name: 'Lightning', usable: false }, { spellId: 4, name: 'Wall of Stone', usable: true },
    ];
  }

  /** The match's clock: the frames of the script since the start. */
  now() {
    return this.started + Math.round((this.frame * 1000) / 60);
  }

  /** @param {import('../classic-arena-hud.js').ClassicArenaHud} hud */
  start(hud) {
    this.hud = hud;
    hud.vitals({ hp: 80, maxHp: 100, sp: 3500, maxSp: 5000, fatigue: 7000, maxFatigue: 10000, running: false, inPool: false, ley: 12, songManaPct: 0, songFatiguePct: 0 });
    hud.matchExp({ combat: 300, objective: 120, bonus: 0 });
    hud.spellBar(this.slots(), 0);
    hud.sites([{ team: 1, bias: 100 }, { team: 2, bias: 60 }, { team: 3, bias: 0 }]);
    hud.effectList([{ name: 'Haste', remainingMs: 12000 }, { name: 'Torch', remainingMs: 30000, image: 1 }, { name: 'Double XP', remainingMs: 90000, xp: { multiplier: 2, title: 'Double experience for 90 s' } }]);
    ['Welcome to Thunder Keep', 'Borin: good luck all', 'Cassia slew Dremel'].forEach((text, i) => hud.log(text, '', i === 2 ? 'kills' : 'chat', Date.now() - 1000 * (3 - i)));
  }

  /** One frame of a 60-frames-a-second minute of play. */
  step() {
    const hud = this.hud;
    if (!hud) return;
    this.frame += 1;
    const f = this.frame;
    if (f % 15 === 0) {
      const hp = 100 - (Math.floor(f / 15) % 100);
      hud.vitals({ hp, maxHp: 100, sp: 3500 + (f % 600) * 2, maxSp: 5000, fatigue: 7000, maxFatigue: 10000, running: false, inPool: false, ley: (f / 60) % 30, songManaPct: 0, songFatiguePct: 0 });
    }
    if (f % 300 === 0) hud.log(`Player ${f / 300}: shrine taken at ${Math.floor(f / 60)} s`, '', 'chat', Date.now());
    if (f % 420 === 0) hud.hurt();
    if (f % 600 === 0) hud.toast(`Toast ${f / 600}`);
    if (f % 240 === 0) hud.hitMarker('hit');
    if (f % 240 === 120) hud.log(`${NAMES[(f / 240) % NAMES.length]} slew ${NAMES[(f / 240 + 1) % NAMES.length]}`, '', 'kills', Date.now());
    this.me = { x: 20 * 64 + Math.round(Math.sin(f / 120) * 300), y: 15 * 64 };
  }
}

/**
 * A stand-in for a game image: a square in a colour of its number, the dead banner's larger.
 * @param {number} image
 */
function demoPicture(image) {
  const side = image === 68 ? 96 : 32;
  const canvas = stableCanvas(side, side);
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  ctx.fillStyle = `hsl(${(image * 47) % 360} 70% 50%)`;
  ctx.fillRect(0, 0, side, side);
  ctx.fillStyle = '#fff';
  ctx.fillRect(side / 4, side / 4, side / 2, side / 2);
  return canvas;
}
