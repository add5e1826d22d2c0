import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicChronicle } from '../panels/classic-chronicle.js';
import { ClassicPaint } from './classic-paint.js';

/**
 * The high scores: the top ten of each class on one of the ranked boards, own characters in
 * blue, the ranking cycled by a link.
 */

const RANKINGS = [
  { label: 'Level', value: (row) => `Level ${row.level}` },
  { label: 'Kills', value: (row) => `${row.kills} kills` },
  { label: 'K/D', value: (row) => (row.deaths > 0 ? (row.kills / row.deaths).toFixed(2) : row.kills > 0 ? `${row.kills.toFixed(2)}*` : '-') },
  { label: 'Wins', value: (row) => `${row.wins} won` },
  { label: 'Win rate', value: (row) => (row.matches > 0 ? `${Math.round((row.wins / row.matches) * 100)}%` : '-') },
  { label: 'Bot kills', value: (row) => `${row.botKills} bots` },
];
const FOUR = [
  { title: 'Magicians', wire: 1, x: 160, y: 50 }, { title: 'Mentalists', wire: 3, x: 480, y: 50 },
  { title: 'Arcanists', wire: 2, x: 160, y: 260 }, { title: 'Clerics', wire: 4, x: 480, y: 260 },
];
const TRIAL = [{ title: 'Druids (trial class)', wire: 6, x: 160, y: 50 }, { title: 'Bards (trial class)', wire: 7, x: 480, y: 50 }];
const TOP = 10;
const ROW_STEP = 16;

/** A board's value column for a row. @param {number} ranking @param {any} row */
export function rankedValue(ranking, row) {
  return RANKINGS[ranking]?.value(row) ?? '';
}

export class ClassicScoresScreen {
  /** @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('./classic-screens.js').ClassicScreens} screens */
  constructor(kit, screens) {
    this.kit = kit;
    this.screens = screens;
    this.ranking = 0;
    this.trial = false;
    /** @type {Map<number, { rows: any[] } | 'loading' | 'failed'>} */
    this.boards = new Map();
    this.asked = 0;
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
    /** @type {ClassicChronicle | null} */
    this.chronicle = null;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    const client = this.screens.host.client();
    if (client) this.chronicle = new ClassicChronicle(this.kit, stage, client);
    this.load();
  }

  /**
   * The leaderboard on a tab; a character chosen there opens its Chronicle here, and closing
   * that shows the leaderboard again.
   * @param {string} [tab]
   */
  leaderboard(tab) {
    const { leaderboard } = this.screens.panels();
    const chronicle = this.chronicle;
    leaderboard?.(tab, chronicle ? (slot, back) => chronicle.show(slot, back) : undefined);
  }

  load() {
    const client = this.screens.host.client();
    const asked = ++this.asked;
    this.boards.clear();
    for (const group of this.trial ? TRIAL : FOUR) {
      if (!client) {
        this.boards.set(group.wire, 'failed');
        continue;
      }
      this.boards.set(group.wire, 'loading');
      client.leaderboard(group.wire, this.ranking).then((answer) => {
        if (asked === this.asked) this.boards.set(group.wire, { rows: answer?.rows ?? [] });
      }, () => {
        if (asked === this.asked) this.boards.set(group.wire, 'failed');
      }).finally(() => this.stage?.invalidate());
    }
  }

  back() {
    this.screens.showStudy('');
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const paint = new ClassicPaint(this.kit, stage, ctx);
    this.kit.draw(ctx, TEXTURES.blank, 0, 0);
    paint.centred('Corvantis High Scores', FONT.title, INK.normal, 320, 22);
    const own = new Set((this.screens.host.client()?.characters ?? []).filter(Boolean).map((character) => character.name));
    for (const group of this.trial ? TRIAL : FOUR) {
      paint.centred(group.title, FONT.title, INK.normal, group.x, group.y);
      const board = this.boards.get(group.wire);
      if (board === 'loading' || board === undefined) paint.centred('Loading...', FONT.list, INK.grey, group.x, group.y + 20);
      else if (board === 'failed') paint.centred('Not connected.', FONT.list, INK.grey, group.x, group.y + 20);
      else if (board.rows.length === 0) paint.centred('Nobody yet - be the first', FONT.list, INK.grey, group.x, group.y + 20);
      else {
        board.rows.slice(0, TOP).forEach((row, i) => {
          const ink = own.has(row.name) ? INK.blue : INK.normal;
          const y = group.y + 20 + i * ROW_STEP;
          paint.text(`${row.position}. ${row.name}`, FONT.list, ink, group.x - 130, y);
          paint.right(rankedValue(this.ranking, row), FONT.list, ink, group.x + 130, y);
        });
      }
    }
    const y = 430;
    paint.link({ id: 'scores-ranking', text: `Ranked by: ${RANKINGS[this.ranking].label}`, x: 40, y, onClick: () => { this.ranking = (this.ranking + 1) % RANKINGS.length; this.load(); } });
    paint.link({ id: 'scores-classes', text: this.trial ? 'The four classes' : 'Trial classes', x: 220, y, onClick: () => { this.trial = !this.trial; this.load(); } });
    if (this.screens.panels().leaderboard) {
      paint.link({ id: 'scores-full', text: 'Full Leaderboard', x: 40, y: y + 18, onClick: () => this.leaderboard() });
      paint.link({ id: 'scores-mine', text: 'Your Characters', x: 220, y: y + 18, onClick: () => this.leaderboard('mine') });
      paint.link({ id: 'scores-records', text: 'Match Records', x: 380, y: y + 18, onClick: () => this.leaderboard('records') });
    }
    paint.link({ id: 'return-study', text: 'Return to Study', x: 600, y, align: 'right', onClick: () => this.back() });
    if (this.chronicle?.open) this.chronicle.draw(ctx, stage);
  }

  /** @param {number} dy */
  onWheel(dy) {
    if (this.chronicle?.open) this.chronicle.wheel(dy);
  }

  dispose() {
    this.chronicle?.dispose();
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    if (this.chronicle?.open) {
      this.chronicle.key(event);
      event.preventDefault();
      return;
    }
    if (event.key === 'Escape' || event.key === 'Enter') {
      event.preventDefault();
      this.back();
    }
  }
}
