import { applyArenaState, entryRefusal } from '../../menus/tavern.js';
import { chatToSend } from '../../menus/tavern-chat.js';
import { TEAM_NAMES, expFactorFor, maxLevelOf, maySync, openTeams, teamFor, storedTeam } from '../../menus/rules/index.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { ClassicPlayAsPanel } from '../character/play-as-panel.js';
import { applyTeamContext } from '../team-colours.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { centreOffset } from '../stage/classic-layout.js';
import { drawBannerLine } from './banner-line.js';
import { ClassicPaint } from './classic-paint.js';
import { StagePanels } from './stage-panels.js';
import { classicListPaging } from './list-paging.js';
import { TAVERN_LAYOUT as L } from './screen-layouts.js';
import { nextFocus, tavernFocusOrder } from './tavern-focus.js';
import {
  detailTitle, endMatchQuestion, godChipText, hostedMatch, pinnedLine, rosters, rowFlags, rowName, ruleLines, showsTeams, teamsCell,
} from './tavern-lines.js';
import { PRIVATE_ACTION, whoJoinCard } from '../../community/rules/index.js';

/**
 * The tavern: the matches list or a chosen match with its teams, the status line, who is on,
 * and the chat with its input. Edits stay with the session: the team and arena are stored as
 * the Modern tavern stores them.
 *
 * @typedef {import('../../session/arena-list.js').ArenaListing} ArenaListing
 */

/** The match modes by number (Conquest 0, capture the flag 1, two teams 2, free for all 3, deathmatch 4, custom 6), short for the list's column. */
const MODE_NAMES = ['Conquest', 'Capture', 'Two teams', 'FFA', 'Deathmatch', '', 'Custom'];
const CHAT_PAGE = 5;
const STATUS_MS = 4000;
const WHEEL_CHAT = 2;
const NEWS_ROWS = 2;
const TAVERN_PLACE = 255;
const RULES = { x: 330, y: 71, width: 112, bottom: 250 };
const EXTRAS_AT = { right: 450, y: 457 };
/** With a Teams column the mode moves right to make room. */
const TEAMS_COLUMN = { teams: 295, mode: 325 };
const STATUS_RIGHT = 440;
const CHIP_GAP = 8;
const CHIP_MOST = 120;
const NO_ANSWER = 'No answer from the server; please try again in a moment.';

/** @param {ArenaListing} listing */
export const modeName = (listing) => (listing.flags?.rotation ? 'Rotation' : MODE_NAMES[listing.mode] || `Mode ${listing.mode}`);
/** @param {any} client @param {number} id */
const playersIn = (client, id) => (client.online ?? []).filter((/** @type {any} */ player) => player.where === id);

/** A row's name with its experience multiplier and flags. @param {ArenaListing} listing @param {any} client */
export function matchRowName(listing, client) {
  const factor = expFactorFor(client.expEvent, listing.id, Date.now());
  return { name: rowName(listing, client.rotations?.get(listing.id)), exp: factor > 1 ? ` ${factor}x` : '', flags: rowFlags(listing) };
}

/** Where a player of the who list is: T the tavern, S the study, else the arena's number. @param {number} where */
export const wherePlace = (where) => (where === TAVERN_PLACE ? 'T' : where === 0 ? 'S' : String(where));

export class ClassicTavernScreen {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {import('./classic-screens.js').ClassicScreens} screens
   * @param {{ message: string, listings: ArenaListing[], character: any, slot: number }} state
   */
  constructor(kit, screens, { message, listings, character, slot }) {
    this.kit = kit;
    this.screens = screens;
    this.host = screens.host;
    this.client = screens.host.client();
    this.message = message;
    this.isError = message !== '';
    this.listings = listings;
    this.character = character;
    this.slot = slot;
    const stored = Number(this.host.prefs.get('arena'));
    const at = listings.findIndex((listing) => listing.id === stored);
    this.selected = at >= 0 ? at : 0;
    this.top = 0;
    /** @type {ArenaListing | null} */
    this.chosen = null;
    this.team = storedTeam(this.host.prefs.get('team'));
    this.chatBack = 0;
    this.busy = false;
    /** @type {HTMLInputElement | null} */
    this.input = null;
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
    /** @type {(() => void)[]} */
    this.stops = [];
    /** @type {ClassicPlayAsPanel | null} */
    this.playAs = null;
    /** @type {ReturnType<typeof setInterval> | null} */
    this.timer = null;
    /** @type {StagePanels | null} */
    this.panels = null;
    this.whoTop = 0;
    /** the community's voice button and invitations while the tavern shows @type {{ elements: HTMLElement[], dispose: () => void } | null} */
    this.extras = null;
    /** @type {HTMLElement | null} */
    this.extrasBox = null;
    /** a question in the status line, answered with Y or N @type {{ text: string, yes: () => void } | null} */
    this.asking = null;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    this.panels = new StagePanels(this.kit, stage, this.client, this.host.store, this.host);
    if (maySync(this.character)) this.playAs = new ClassicPlayAsPanel(this.kit, stage, { client: this.client, character: this.character });
    const dx = centreOffset(stage.layout.w);
    this.input = stage.input({ ...L.input, x: L.input.x + dx }, { maxlength: 200, 'aria-label': 'Chat', autocomplete: 'off', class: 'classic-input classic-chat-input' });
    this.input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        const text = chatToSend(this.input?.value ?? '', 'all');
        if (this.input) this.input.value = '';
        if (text === null) this.client.flushHeld?.();
        else this.client.chat(text);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        this.input?.blur();
      }
      event.stopPropagation();
    });
    const redraw = () => stage.invalidate();
    const listeners = [
      this.client.onTavernLine, this.client.onTavernReset, this.client.onOnline, this.client.onArenaSummaries, this.client.onBanners,
      this.client.onGodEvent, this.client.onPrivate,
    ];
    for (const listen of listeners) {
      const stop = listen?.call(this.client, redraw);
      if (stop) this.stops.push(stop);
    }
    const conn = this.client.conn;
    const stop = conn?.on?.((/** @type {any} */ answer) => {
      applyArenaState(this.listings, answer);
      if (answer.type === 'arenaState') stage.invalidate();
    });
    if (stop) this.stops.push(stop);
    conn?.send?.({ type: 'requestAllPlayers' });
    this.client.watchArenas?.(true);
    this.#mountExtras(stage);
    this.timer = setInterval(() => {
      if (this.client.conn?.open) this.client.conn.send({ type: 'requestArenaStatus' });
    }, STATUS_MS);
  }

  /** The voice button of the community, over the picture at the right of the chat input. @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #mountExtras(stage) {
    this.extras = this.host.panels().tavernExtras?.() ?? null;
    if (!this.extras?.elements.length) return;
    const box = document.createElement('div');
    box.className = 'classic-tavern-extras';
    box.dataset.overStage = '1';
    const right = stage.layout.w > 640 ? EXTRAS_AT.right + Math.floor((stage.layout.w - 640) / 2) : EXTRAS_AT.right;
    Object.assign(box.style, { position: 'absolute', right: `${stage.layout.w - right}px`, top: `${EXTRAS_AT.y}px` });
    box.append(...this.extras.elements);
    stage.layer.append(box);
    this.extrasBox = box;
  }

  /** Another player's feats with the card to join them. @param {any} player */
  showPlayer(player) {
    const { client, listings, character } = this;
    this.panels?.feats.show(String(player.name), 'earned', {
      view: () => whoJoinCard(player, { character, admin: Boolean(client.isAdmin), listings, summaries: client.arenaSummaries ?? new Map() }),
      join: (_, teamByte) => {
        const listing = listings.find((entry) => entry.id === player.where);
        if (!listing) return;
        this.panels?.feats.close();
        this.chosen = listing;
        this.#enterWith(listing, teamByte);
      },
    });
  }

  /** A new match of the player's own: public or private, made or joined with a code. */
  newMatch() {
    this.host.panels().createMatch?.(this.character);
  }

  /** Asks, then ends the player's own match that is selected in the list. */
  askEndMatch() {
    const listing = this.listings[this.selected];
    const mine = hostedMatch(this.client.privateMatch, listing);
    if (!mine || this.busy) return;
    this.asking = { text: endMatchQuestion(mine), yes: () => this.#endMatch(mine.arenaId) };
    this.stage?.invalidate();
  }

  /** @param {number} arenaId */
  async #endMatch(arenaId) {
    this.busy = true;
    this.say('...', false);
    try {
      const answer = await this.client.privateDo(PRIVATE_ACTION.close, 0, 0, arenaId);
      this.say(answer.note || (answer.ok ? '' : 'Refused.'), !answer.ok);
    } catch {
      this.say(NO_ANSWER);
    } finally {
      this.busy = false;
      this.stage?.invalidate();
    }
  }

  /** @param {boolean} yes */
  answer(yes) {
    const asking = this.asking;
    this.asking = null;
    if (yes) asking?.yes();
    this.stage?.invalidate();
  }

  /** @param {string} text @param {boolean} [isError] */
  say(text, isError = true) {
    this.message = text;
    this.isError = isError;
    this.stage?.invalidate();
  }

  /** @param {number} index */
  pick(index) {
    if (!this.listings.length) return;
    this.selected = Math.max(0, Math.min(this.listings.length - 1, index));
    const listing = this.listings[this.selected];
    this.host.prefs.set('arena', String(listing.id));
    this.host.prefetchMap?.(listing);
    this.stage?.invalidate();
  }

  /** @param {number} team */
  chooseTeam(team) {
    this.team = team;
    this.host.prefs.set('team', String(team));
    applyTeamContext({ team });
    this.stage?.invalidate();
  }

  async enter() {
    const listing = this.chosen;
    if (!listing) return;
    await this.#enterWith(listing, teamFor(listing, this.team));
  }

  /** @param {ArenaListing} listing @param {number} team */
  async #enterWith(listing, team) {
    if (this.busy) return;
    const refusal = entryRefusal(this.client, listing, this.character, playersIn(this.client, listing.id));
    if (refusal) {
      this.say(refusal);
      return;
    }
    this.busy = true;
    this.say(`Loading ${listing.name}...`, false);
    try {
      await this.host.enterArena(listing, team);
    } catch (error) {
      const expected = error instanceof Error && (error.name === 'EntryRefused' || error.name === 'Refused');
      this.say(expected ? error.message : `Could not enter: ${error instanceof Error ? error.message : String(error)}`);
    } finally {
      this.busy = false;
      this.stage?.invalidate();
    }
  }

  back() {
    if (this.chosen) {
      this.chosen = null;
      this.stage?.invalidate();
      return;
    }
    this.host.leaveTavern();
    this.screens.showStudy('');
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const kit = this.kit;
    const w = stage.layout.w;
    if (w > 640) kit.drawCuts(ctx, TEXTURES.chat, { w, band: [300, 340] });
    else kit.draw(ctx, TEXTURES.chat, 0, 0);
    stage.centred(ctx, centreOffset(w), () => this.#content(new ClassicPaint(kit, stage, ctx), stage));
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #content(paint, stage) {
    this.kit.blit(paint.ctx, TEXTURES.chatTabs, 0, 0, 460, 32, 0, 0);
    stage.region({ id: 'tavern-matches', rect: L.matchesTab, label: 'Matches', focusable: true, onClick: () => { this.chosen = null; stage.invalidate(); } });
    drawOwnControl(paint.ctx, stage, this.kit, 'tavern-quests', { onClick: () => this.panels?.quests.show() });
    drawOwnControl(paint.ctx, stage, this.kit, 'tavern-feats', { onClick: () => this.panels?.feats.show(this.slot) });
    if (this.chosen) this.#detail(paint, stage, this.chosen);
    else this.#list(paint, stage);
    this.#status(paint);
    this.#who(paint, stage);
    this.#chat(paint, stage);
    this.playAs?.draw(paint.ctx);
    this.panels?.draw(paint.ctx);
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #list(paint, stage) {
    const { headers } = L.list;
    const teams = showsTeams(this.listings);
    const columns = teams ? { ...L.list.columns, mode: TEAMS_COLUMN.mode } : L.list.columns;
    const y = L.list.headerY;
    paint.text('Num', FONT.small, INK.normal, headers.number, y);
    paint.text('Name', FONT.small, INK.normal, columns.name, y);
    paint.text('Level', FONT.small, INK.normal, columns.level, y);
    const playersRoom = (teams ? TEAMS_COLUMN.teams : columns.mode) - columns.players - 4;
    paint.text(paint.measure('Players', FONT.small) <= playersRoom ? 'Players' : 'Plrs', FONT.small, INK.normal, columns.players, y);
    if (teams) paint.text('Teams', FONT.small, INK.normal, TEAMS_COLUMN.teams, y);
    paint.text('Mode', FONT.small, INK.normal, columns.mode, y);
    paint.text('Time', FONT.small, INK.normal, columns.time, y);
    paint.text('Bots', FONT.small, INK.normal, headers.bots, y);
    const paging = classicListPaging(Math.min(this.listings.length, L.list.rows), L.list.top, L.list.step, -1);
    const visible = Math.min(paging.visible, L.list.rows, this.listings.length);
    if (this.selected < this.top) this.top = this.selected;
    else if (this.selected >= this.top + visible) this.top = this.selected - visible + 1;
    if (this.top > 0) paint.text('*More above*', FONT.small, INK.grey, columns.name + 100, y);
    this.listings.slice(this.top, this.top + visible).forEach((listing, i) => {
      const index = this.top + i;
      const rowY = L.list.top + i * paging.step;
      const selected = index === this.selected;
      const may = entryRefusal(this.client, listing, this.character, playersIn(this.client, listing.id)) === null;
      const ink = selected ? INK.red : INK.normal;
      paint.ctx.save();
      if (!may) paint.ctx.globalAlpha = 0.45;
      if (listing.players > 0) paint.text('P', FONT.small, INK.green, columns.marker, rowY);
      paint.text(String(index + 1).padStart(2, '0'), FONT.small, ink, columns.number, rowY);
      const { name, exp, flags } = matchRowName(listing, this.client);
      const shownName = this.kit.fit(name, columns.level - columns.name - 4, FONT.small);
      paint.text(shownName, FONT.small, ink, columns.name, rowY);
      let after = columns.name + paint.measure(shownName, FONT.small);
      if (exp) {
        paint.text(exp, FONT.small, INK.green, after, rowY);
        after += paint.measure(exp, FONT.small);
      }
      if (flags) paint.text(flags, FONT.small, INK.blue, after, rowY);
      paint.text(listing.levels?.max ? `${listing.levels.min}-${listing.levels.max}` : 'All', FONT.small, ink, columns.level, rowY);
      paint.text(`${listing.players}/${listing.maxPlayers}`, FONT.small, ink, columns.players, rowY);
      if (teams) paint.text(teamsCell(listing), FONT.small, ink, TEAMS_COLUMN.teams, rowY);
      paint.text(this.kit.fit(modeName(listing), columns.time - columns.mode - 4, FONT.small), FONT.small, ink, columns.mode, rowY);
      paint.text(listing.timeLimit > 0 ? `${listing.timeLimit}m` : '-', FONT.small, ink, columns.time, rowY);
      paint.text(listing.botsOff ? 'Off' : 'On', FONT.small, ink, columns.bots, rowY);
      paint.ctx.restore();
      const rect = { x: columns.marker - 2, y: rowY - 1, w: 440 - columns.marker, h: paging.step };
      if (selected) paint.frame(rect, '#c83020');
      stage.region({
        id: `match-${listing.id}`, rect,
        onClick: () => {
          if (selected) this.chosen = listing;
          else this.pick(index);
          stage.invalidate();
        },
      });
    });
    if (this.top + visible < this.listings.length) paint.text('*More below*', FONT.small, INK.grey, columns.name + 100, L.list.top + visible * paging.step);
    const by = L.buttonsY;
    paint.button({ id: 'tavern-show', sheet: TEXTURES.chatBtns, row: 0, rect: { x: L.buttonX.first, y: by, w: 64, h: 20 }, label: 'Show the match', onClick: () => { this.chosen = this.listings[this.selected] ?? null; stage.invalidate(); }, disabled: !this.listings.length });
    paint.button({
      id: 'tavern-delete', sheet: TEXTURES.chatBtns, row: 1, rect: { x: L.buttonX.second, y: by, w: 64, h: 20 }, label: 'End your match',
      onClick: () => this.askEndMatch(), disabled: this.busy || !hostedMatch(this.client.privateMatch, this.listings[this.selected]),
    });
    if (this.host.panels().createMatch) {
      paint.button({
        id: 'tavern-new', sheet: TEXTURES.chatBtns, row: 2, rect: { x: L.buttonX.third, y: by, w: 64, h: 20 },
        label: 'New: create a match - Public (listed for everyone, bots on or off) or Private (invite-only); yours, or join with a code - P',
        onClick: () => this.newMatch(),
      });
    }
    paint.button({ id: 'tavern-exit', sheet: TEXTURES.chatBtns, row: 5, rect: { x: L.buttonX.exit, y: by, w: 64, h: 20 }, label: 'Back to the study', onClick: () => this.back() });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage @param {ArenaListing} listing */
  #detail(paint, stage, listing) {
    const { detail } = L;
    const rotation = this.client.rotations?.get(listing.id);
    paint.centred(detailTitle(listing, rotation), FONT.title, INK.normal, detail.title.x, detail.title.y);
    paint.text(`${listing.players} of ${listing.maxPlayers} mages - ${listing.shortName} ${modeName(listing)}`, FONT.small, INK.grey, 20, detail.info[0]);
    paint.text(`${listing.timeLimit > 0 ? `Time limit ${listing.timeLimit} minutes` : 'No time limit'}${listing.botsOff ? ' - no bots this match' : ''}`, FONT.small, INK.grey, 20, detail.info[1]);
    const botFill = this.host.prefs.get('botFill') !== '0';
    paint.link({
      id: 'tavern-bot-fill', text: `Fill with bots: ${botFill ? 'On' : 'Off'}`, x: detail.botFill.x, y: detail.botFill.y, font: FONT.small,
      onClick: () => {
        this.host.prefs.set('botFill', botFill ? '0' : '1');
        this.client.botFill = !botFill;
        stage.invalidate();
      },
    });
    paint.wrapped(botFill ? 'Bots fill the teams around you.' : 'Off: an empty arena has no bots this match. /bots on|off in the arena.', FONT.small, INK.grey, detail.botFill.x, detail.botFill.y + 12, 100);
    const open = openTeams(listing);
    const team = teamFor(listing, this.team);
    [1, 2, 3].forEach((id, i) => {
      const x = detail.teamX[i];
      const rect = { x, y: detail.teamsY, w: 60, h: 60 };
      const lit = id === team || stage.over(rect);
      this.kit.cell(paint.ctx, TEXTURES.teamSymbols, id, lit ? 0 : 1, 60, 60, x, detail.teamsY);
      if (!open.includes(id)) {
        paint.fill(rect, 'rgba(0,0,0,0.55)');
      } else {
        stage.region({ id: `team-${id}`, rect, label: `Join ${TEAM_NAMES[id]}`, focusable: true, onClick: () => this.chooseTeam(id) });
      }
      paint.centred(TEAM_NAMES[id], FONT.small, id === team ? INK.red : INK.normal, x + 30, detail.teamNameY);
    });
    const players = playersIn(this.client, listing.id);
    const rows = Math.floor((L.status.y - 4 - detail.roster.y) / detail.roster.step);
    rosters(players).forEach((names, i) => names.slice(0, rows).forEach((name, row) => {
      paint.text(this.kit.fit(name, 62, FONT.small), FONT.small, INK.normal, detail.teamX[i], detail.roster.y + row * detail.roster.step);
    }));
    const lines = ruleLines(listing, {
      character: this.character, cap: maxLevelOf(this.client.maxLevel), players, rotation, now: Date.now(),
      expFactor: expFactorFor(this.client.expEvent, listing.id, Date.now()), summary: this.client.arenaSummaries?.get(listing.id),
    });
    let y = RULES.y;
    for (const line of lines) {
      if (y >= RULES.bottom) break;
      y = paint.wrapped(line, FONT.small, INK.grey, RULES.x, y, RULES.width, { step: 10 });
    }
    const by = L.buttonsY;
    paint.button({ id: 'tavern-enter', sheet: TEXTURES.chatBtns, row: 0, rect: { x: L.buttonX.first, y: by, w: 64, h: 20 }, label: `Enter ${listing.name}`, onClick: () => this.enter(), disabled: this.busy });
    paint.button({ id: 'tavern-back', sheet: TEXTURES.chatBtns, row: 4, rect: { x: L.buttonX.back, y: by, w: 64, h: 20 }, onClick: () => this.back() });
  }

  /** @param {ClassicPaint} paint */
  #status(paint) {
    const { x, y } = L.status;
    if (this.asking) {
      this.#question(paint, this.asking.text);
      return;
    }
    let right = STATUS_RIGHT;
    if (this.playAs) right = paint.link({ id: 'tavern-play-as', text: 'Play as (V)', x: right, y, align: 'right', font: FONT.small, onClick: () => this.playAs?.show() }).x - CHIP_GAP;
    const now = Date.now();
    const god = godChipText(this.client.godEvent, now);
    if (god) right = this.#godChip(paint, god, right) - CHIP_GAP;
    const pinned = this.message ? null : pinnedLine(this.client, now, god !== '');
    const colours = this.kit.colours;
    const room = right - x;
    if (this.message) paint.text(this.kit.fit(this.message, room, FONT.small), FONT.small, this.isError ? INK.red : INK.green, x, y);
    else if (pinned) paint.text(this.kit.fit(pinned.text, room, FONT.small), FONT.small, pinned.kind === 'event' ? INK.green : pinned.kind === 'season' ? colours.season : colours.godEvent, x, y);
    else paint.text(this.kit.fit(`You are Currently in the Tavern as ${this.character.name}`, room, FONT.small), FONT.small, INK.normal, x, y);
  }

  /**
   * The Arch Magus Arena chip ending at `right`, with its fold control; folded, only "AM" and
   * the control to unfold it. Gives the chip's left edge.
   * @param {ClassicPaint} paint @param {string} text @param {number} right
   */
  #godChip(paint, text, right) {
    const folded = this.screens.godChipFolded;
    const y = L.status.y;
    const control = folded ? '>' : '<';
    const shown = this.kit.fit(folded ? 'AM' : text, CHIP_MOST, FONT.small);
    const controlW = paint.measure(control, FONT.small);
    const left = right - controlW - paint.measure(shown, FONT.small) - 6;
    paint.fill({ x: left, y: y - 2, w: right - left + 2, h: this.kit.lineHeight(FONT.small) + 4 }, this.kit.colours.godEvent);
    paint.text(shown, FONT.small, INK.white, left + 3, y);
    paint.link({
      id: 'tavern-god-fold', text: control, x: right, y, align: 'right', font: FONT.small, ink: INK.white,
      label: folded ? 'Show the Arch Magus Arena line' : 'Fold the Arch Magus Arena line',
      onClick: () => { this.screens.godChipFolded = !folded; this.stage?.invalidate(); },
    });
    return left;
  }

  /** The status line's question with its answers. @param {ClassicPaint} paint @param {string} text */
  #question(paint, text) {
    const { x, y } = L.status;
    const no = paint.link({ id: 'tavern-ask-no', text: 'No', x: STATUS_RIGHT, y, align: 'right', font: FONT.small, onClick: () => this.answer(false) });
    const yes = paint.link({ id: 'tavern-ask-yes', text: 'Yes', x: no.x - CHIP_GAP, y, align: 'right', font: FONT.small, ink: INK.green, onClick: () => this.answer(true) });
    paint.text(this.kit.fit(text, yes.x - CHIP_GAP - x, FONT.small), FONT.small, INK.white, x, y);
  }

  /** The who list: a name opens that player's feats and the card to join them. @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #who(paint, stage) {
    const { who } = L;
    paint.centred('Who is on', FONT.title, INK.normal, who.title.x, who.title.y);
    const online = this.client.online ?? [];
    const rows = Math.floor((who.bottom - who.top) / who.step);
    this.whoTop = Math.max(0, Math.min(this.whoTop, online.length - rows));
    online.slice(this.whoTop, this.whoTop + rows).forEach((player, i) => {
      const y = who.top + i * who.step;
      paint.text(this.kit.fit(String(player.name ?? ''), who.level - who.name - 4, FONT.small), FONT.small, INK.normal, who.name, y);
      paint.text(String(player.level ?? ''), FONT.small, INK.normal, who.level, y);
      paint.right(wherePlace(player.where), FONT.small, INK.grey, who.place, y);
      if (!player.bot) {
        stage.region({ id: `who-${player.name}`, rect: { x: who.name - 2, y: y - 1, w: who.place - who.name + 4, h: who.step }, label: `${player.name}: feats`, onClick: () => this.showPlayer(player) });
      }
    });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #chat(paint, stage) {
    const { chat } = L;
    const news = this.screens.bannersFor('tavern').slice(0, NEWS_ROWS);
    news.forEach((banner, i) => drawBannerLine(paint, this.screens, banner, { x: chat.x, y: chat.top + i * chat.step, width: chat.width }));
    const top = chat.top + news.length * chat.step;
    const rows = Math.floor((chat.bottom - top) / chat.step);
    const lines = this.client.tavernChat ?? [];
    this.chatBack = Math.max(0, Math.min(this.chatBack, Math.max(0, lines.length - rows)));
    const end = lines.length - this.chatBack;
    lines.slice(Math.max(0, end - rows), end).forEach((line, i) => {
      paint.text(this.kit.fit(`${line.name}: ${line.text}`, chat.width, FONT.chat), FONT.chat, line.unsent ? INK.grey : INK.normal, chat.x, top + i * chat.step);
    });
    const input = this.input;
    if (input) {
      const shown = input.value || document.activeElement === input ? stage.inputText(input, FONT.chat, L.input.w - 4) : 'Enter to chat, /g for guild';
      paint.text(shown, FONT.chat, input.value || document.activeElement === input ? INK.normal : INK.grey, L.input.x + 2, L.input.y + 1);
    }
  }

  /** @param {number} dy @param {number} x @param {number} y */
  onWheel(dy, x, y) {
    if (this.panels?.wheel(dy)) return;
    const steps = Math.sign(dy);
    const dx = centreOffset(this.stage?.layout.w ?? 640);
    if (x - dx >= L.who.name - 10 && y < L.who.bottom) this.whoTop = Math.max(0, this.whoTop + steps);
    else if (y >= L.chat.top) this.chatBack = Math.max(0, this.chatBack - steps * WHEEL_CHAT);
    else if (!this.chosen) this.pick(this.selected + steps);
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    const stage = this.stage;
    if (!stage || event.target === this.input || event.ctrlKey || event.metaKey || event.altKey) return;
    if (this.panels?.key(event) || this.playAs?.key(event)) {
      event.preventDefault();
      return;
    }
    const key = event.key;
    if (this.asking) {
      if (key === 'y' || key === 'Y' || key === 'Enter') this.answer(true);
      else if (key === 'n' || key === 'N' || key === 'Escape') this.answer(false);
      event.preventDefault();
      return;
    }
    if (key === 'Tab') {
      const order = tavernFocusOrder(stage.focusables());
      stage.focusRegion(nextFocus(order, stage.focusedId(), event.shiftKey));
    } else if ((key === 'Enter' || key === ' ') && stage.focusedId()) stage.activateFocused();
    else if (key === 'Enter') this.input?.focus();
    else if (key === 'Escape') {
      if (stage.focusedId()) stage.focusRegion(null);
      else this.back();
    } else if (key === 'ArrowUp' && !this.chosen) this.pick(this.selected - 1);
    else if (key === 'ArrowDown' && !this.chosen) this.pick(this.selected + 1);
    else if (key === 'PageUp') this.chatBack += CHAT_PAGE;
    else if (key === 'PageDown') this.chatBack = Math.max(0, this.chatBack - CHAT_PAGE);
    else if (key.toLowerCase() === 'v' && this.playAs) this.playAs.show();
    else if (key.toLowerCase() === 'f') this.panels?.feats.show(this.slot);
    else if (key.toLowerCase() === 'q') this.panels?.quests.show();
    else if (key.toLowerCase() === 'p' && this.host.panels().createMatch) this.newMatch();
    else return;
    event.preventDefault();
    stage.invalidate();
  }

  dispose() {
    for (const stop of this.stops.splice(0)) stop();
    this.playAs?.dispose();
    this.panels?.dispose();
    this.extras?.dispose();
    this.extrasBox?.remove();
    this.extras = null;
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    if (this.client.conn?.open) this.client.watchArenas?.(false);
  }
}
