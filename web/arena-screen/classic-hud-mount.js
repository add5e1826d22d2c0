import { ClassicArenaHud, HudSettingsOverlay } from '../classic/hud/index.js';
import { gamePicture } from './effect-icons.js';
import { ClassicKit } from '../classic/kit/index.js';
import { pageSettingsRows, settingsLinks } from '../classic/settings/index.js';
import { gameFiles } from '../gamefiles/index.js';
import { clockText, countdownPhase, inPlayerOrder, secondsLeft } from '../hud/index.js';
import { bindings, keyName } from '../input/index.js';
import { arenaLoadouts } from './classic-loadouts.js';
import { arenaStatusFacts } from './arena-status.js';
import { classicStatus } from './classic-status.js';
import { titleOf } from '../menus/entry/enter-arena.js';
import { hasUnseen, openGuide, openWhatsNew } from '../pages/index.js';
import { readySpell, sizedKeys } from '../menus/rules/index.js';
import { className } from '../shell/character-classes.js';
import { makeElement } from '../shell/dom.js';
import { interfaceMode, prefStore } from '../shell/settings.js';
import { MinimapScene } from './minimap-scene.js';
import { modernBetaLayout } from './modern-beta.js';
import { lifegivingRules, lightningRules, mendingRules, spellDetails } from '../spells/index.js';
import { shareParts, toggleShareMenu } from './results-share.js';
import { scoreMarks } from './score-marks.js';
import { poolCounts } from './site-summary.js';
import { VoiceButton } from '../community/voice/voice-button.js';
import { buttonTitle, readPresence } from '../community/voice/voice-rules.js';
import { openStay } from './stay-summary.js';

/**
 * The Classic arena display of the Classic interface modes: the arena screen's display calls
 * are mirrored into it, its chat takes the screen's lines, and the 3D view goes under its
 * view rectangle.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const SMALL_TOUCH_SIDE = 600;
const ENDED = 1;
const BARD = 6;

/** Whether the interface mode draws the arena the Classic way. */
export function classicArena() {
  const mode = interfaceMode();
  return mode === 'classic' || mode === 'classic-wide';
}

const smallTouch = () => globalThis.matchMedia?.('(pointer: coarse)').matches === true && Math.min(innerWidth, innerHeight) < SMALL_TOUCH_SIDE;

/** Classic Wide lays out wide, except on a small touch screen. */
const wide = () => interfaceMode() === 'classic-wide' && !smallTouch();

/**
 * F1 in a Classic arena: the settings over the view, in place of the Modern menu.
 * @param {ArenaScreen} screen @returns {boolean} whether the Classic display took the key
 */
export function toggleClassicSettings(screen) {
  if (!screen.classicHud) return false;
  screen.input.releaseAll();
  screen.classicHud.toggleSettings();
  return true;
}

/**
 * The players the scoreboards name: the placed players and the player himself.
 * @param {ArenaScreen} screen @param {number} id
 */
function namedPlayer(screen, id) {
  const { session, character } = screen;
  return session.players?.get(id) ?? (id === session.arenaPlayerId && character ? { name: character.name ?? '' } : null);
}

/** @param {ArenaScreen} screen @param {boolean} plain */
const marksOf = (screen, plain) => scoreMarks(screen.session, (id) => namedPlayer(screen, id), (look) => screen.richArt?.looksCatalogue?.lookNpcOnly(look) === true, plain);

/**
 * What the match's panels read of the screen; the Classic display takes the plain marks.
 * @param {ArenaScreen} screen @param {boolean} [plain]
 */
export function scoreContext(screen, plain = false) {
  const { session, listing } = screen;
  return {
    now: Date.now(),
    me: session.arenaPlayerId,
    mode: listing?.mode ?? 0,
    arena: titleOf(listing ?? {}),
    pools: poolCounts(session.pools),
    showBots: prefStore.get('sb.bots') === '1',
    beta: modernBetaLayout(session),
    detailed: prefStore.get('sb.detail') === '1',
    labelOf: (/** @type {number} */ id) => {
      const player = session.players?.get(id);
      if (player) return { name: player.name, cls: className(player.class) };
      const { character } = screen;
      return id === session.arenaPlayerId && character ? { name: character.name ?? '', cls: className(character.class ?? 0) } : null;
    },
    ...marksOf(screen, plain),
  };
}

/**
 * The marks of the Classic mages list by id: the season badge and the guild tag before the
 * name, the Ascension after the level, the voice mark after the name.
 * @param {ArenaScreen} screen
 */
function mageMarks(screen) {
  const { session } = screen;
  const { markOf, ascensionOf } = marksOf(screen, true);
  const voice = session.voicePresence ? readPresence(session.voicePresence).marks : null;
  return (/** @type {number} */ id) => {
    const name = namedPlayer(screen, id)?.name;
    const tag = typeof name === 'string' ? session.guildTags?.get(name.toLowerCase())?.tag : '';
    return { marks: [markOf(id), tag ? `[${tag}]` : ''].filter((mark) => mark !== '').join(' '), ascension: ascensionOf(id), voice: voice?.get(id) ?? 0 };
  };
}

/** @type {WeakMap<object, { key: string, lists: import('../classic/hud/hud-tabs.js').SpellList[], lifegiving: object, mending: object, lightning: object }>} */
const listsKept = new WeakMap();

/**
 * The character's spell lists with the spells it knows in each, made again only when its
 * level or lists change, or the rules behind the spells' descriptions.
 * @param {ArenaScreen} screen
 */
function spellListsOf(screen) {
  const { spellBook: book, character } = screen;
  if (!book || !character) return [];
  const key = `${character.level}|${character.class}|${Array.from(character.lists ?? []).join(',')}|${Array.from(character.listLevels ?? []).join(',')}`;
  const kept = listsKept.get(character);
  const lifegiving = lifegivingRules();
  const mending = mendingRules();
  const lightning = lightningRules();
  if (kept?.key === key && kept.lifegiving === lifegiving && kept.mending === mending && kept.lightning === lightning) return kept.lists;
  const known = book.known(character);
  const lists = book.listsOf(character).map((/** @type {{ list: number, research: number }} */ { list, research }) => ({
    name: book.listName(list),
    level: research,
    gm: book.isGmList(list),
    spells: known.filter((/** @type {any} */ entry) => entry.list === list).map((/** @type {any} */ entry) => ({ id: entry.spell.id, name: String(entry.spell.name ?? ''), description: spellDetails(entry.spell, book) })),
  }));
  listsKept.set(character, { key, lists, lifegiving, mending, lightning });
  return lists;
}

/**
 * What the Classic display reads of the screen and its session.
 * @param {ArenaScreen} screen
 * @returns {import('../classic/hud/classic-arena-hud.js').HudFacts}
 */
function factsOf(screen) {
  const { session } = screen;
  const me = () => session.arenaPlayerId;
  const sites = new MinimapScene(screen.record.grid, screen.record.world);
  return {
    character: () => {
      const character = screen.character ?? {};
      const progress = session.progress;
      const level = progress?.level ?? character.level ?? 1;
      return {
        name: character.name ?? '', team: screen.team, level, realLevel: progress?.realLevel ?? level, class: character.class ?? 0,
        model: character.image ?? character.model ?? 0, experience: progress?.experience ?? character.experience ?? 0,
      };
    },
    mages: () => {
      const table = session.match?.players ?? [];
      const order = new Map(inPlayerOrder(table).map((row, i) => [row.id, i]));
      const marks = mageMarks(screen);
      const mages = [...(session.players?.values() ?? [])]
        .sort((a, b) => (order.get(a.id) ?? Infinity) - (order.get(b.id) ?? Infinity) || String(a.name).localeCompare(String(b.name)))
        .map((player) => ({ id: player.id, name: player.name ?? '', team: player.team ?? 0, level: player.level ?? 0, dead: Boolean(player.dead), me: player.id === me(), ...marks(player.id) }));
      if (!mages.some((mage) => mage.me)) {
        const own = screen.character ?? {};
        mages.unshift({ id: me(), name: own.name ?? '', team: screen.team, level: session.progress?.level ?? own.level ?? 1, dead: Boolean(session.vitals?.dead), me: true, ...marks(me()) });
      }
      return mages;
    },
    freeForAll: () => screen.freeForAll(),
    clock: () => (session.match ? clockText(secondsLeft(session.match.remaining, session.match.at, Date.now())) : ''),
    ended: () => session.match?.state === ENDED,
    table: () => session.match ?? null,
    scoreContext: () => scoreContext(screen, true),
    arena: () => ({ grid: screen.listing?.grid ?? null, plan: screen.record?.grid ?? null }),
    files: gameFiles,
    places: () => {
      const body = screen.movement.body;
      const mates = [...(session.players?.values() ?? [])]
        .filter((player) => player.placed && player.id !== me() && player.team === screen.team && !screen.freeForAll())
        .map((player) => ({ x: player.x, y: player.y, team: player.team, dead: Boolean(player.dead) }));
      return { me: { x: body.x, y: body.y }, mates, pools: sites.poolPoints(session.pools ?? []), valhalla: sites.inValhalla(body.x, body.y) };
    },
    status: () => classicStatus({
      ...arenaStatusFacts(screen),
      ladder: screen.movement.body.ladder !== null,
      match: session.match ?? null,
      phase: session.matchPhase ?? null,
    }, session.now?.() ?? Date.now()),
    spellLists: () => spellListsOf(screen),
    belowRealLevel: () => false,
    slotKey: (slot) => {
      const code = bindings()[`slot${slot}`]?.[0];
      return code ? keyName(code) : String(slot + 1);
    },
    countdown: () => countdownPhase(session.matchPhase),
    serverNow: () => session.now?.() ?? Date.now(),
    picture: (image) => gamePicture(screen.record, image),
  };
}

/**
 * The holder of the share menu over the Classic results, made once per screen.
 * @param {ArenaScreen} screen
 */
function classicShareHolder(screen) {
  let holder = /** @type {HTMLElement | null} */ (screen.root.querySelector('.classic-share'));
  if (!holder) screen.root.append((holder = makeElement('div.classic-share')));
  return holder;
}

/**
 * Mounts the Classic display over the screen once the kit is there (the entry's, else the
 * page's); the Modern display stays the one the screen calls and passes every call on.
 * @param {ArenaScreen} screen @param {Promise<ClassicKit> | ClassicKit | null | undefined} given
 * @returns {Promise<ClassicArenaHud | null>}
 */
/**
 * The voice button below the mages list: shown while the server has voice on and the player
 * has not hidden the button; its notes show as toasts.
 * @param {ArenaScreen} screen @param {(text: string) => void} toast
 */
function voiceAction(screen, toast) {
  const voice = new VoiceButton({ client: screen.session, team: 'team', inArena: true, say: toast });
  screen.cleanups.push(() => voice.dispose());
  return { shown: () => !voice.element.hidden, title: buttonTitle('team', true), press: () => void voice.press() };
}

export async function mountClassicHud(screen, given) {
  const kit = await (given ?? ClassicKit.load(gameFiles));
  if (!screen.running || !kit) return null;
  // The look projection and the resolution are the screen's: a change in the settings goes to it at once.
  const arenaPrefs = {
    get: (/** @type {string} */ name) => prefStore.get(name),
    set: (/** @type {string} */ name, /** @type {string} */ text) => {
      if (name === 'view.perspective') screen.setPerspective(text !== '0', false);
      else if (name === 'view.scale') screen.view.setScaleMode(text);
      else if (name === 'view.autoSettle') screen.view.setSettleMode(text);
      else prefStore.set(name, text);
    },
  };
  const settings = new HudSettingsOverlay(kit, {
    rows: () => pageSettingsRows({
      smallTouch: smallTouch(), arena: true, prefs: arenaPrefs, client: screen.session,
      songRotation: screen.character?.class === BARD ? () => {
        hud.toggleSettings();
        screen.features.openSongCycle();
      } : undefined,
    }),
    close: () => hud.toggleSettings(),
    leave: () => screen.leave(''),
    // The guide and what's new open over the arena in place of the settings.
    links: settingsLinks({
      guide: (section) => {
        hud.toggleSettings();
        openGuide({ classic: true, section });
      },
      whatsNew: {
        unseen: hasUnseen,
        open: () => {
          hud.toggleSettings();
          openWhatsNew({ classic: true });
        },
      },
    }),
  });
  const hud = new ClassicArenaHud({
    kit,
    facts: factsOf(screen),
    actions: {
      selectSlot: (slot) => screen.selectSlot(slot),
      readySpell: (spellId, slot) => {
        void screen.sheet.assign(readySpell(sizedKeys(screen.spellKeys, screen.usableSlots().length), slot, spellId));
      },
      openLoadouts: () => {
        screen.input.releaseAll();
        hud.showPanel();
      },
      voice: voiceAction(screen, (text) => hud.toast(text)),
    },
    wide,
    parent: screen.root,
    chatInput: screen.chatLine.input,
    settings,
  });
  hud.usePanel(arenaLoadouts(screen, hud));
  screen.root.classList.add('classic-hud');
  document.body.classList.add('classic-arena');
  screen.hud.mirror = hud;
  for (const entry of screen.chatBox.model.history) hud.log(entry.text, '', entry.cat, entry.at);
  // The scoreboard shows while its key is held.
  const board = (/** @type {KeyboardEvent} */ event) => {
    if (!(bindings().scoreboard ?? []).includes(event.code) || screen.chatLine.typing()) return;
    hud.showBoard(event.type === 'keydown');
  };
  window.addEventListener('keydown', board);
  window.addEventListener('keyup', board);
  screen.cleanups.push(() => {
    window.removeEventListener('keydown', board);
    window.removeEventListener('keyup', board);
  });
  const ended = screen.session.listen?.('matchEnd', (/** @type {any} */ result) => {
    const stay = screen.panels.stay();
    hud.showResults({
      result,
      context: scoreContext(screen),
      stay,
      actions: {
        tavern: () => screen.end(''),
        stay: () => openStay(stay, true),
        share: () => toggleShareMenu(classicShareHolder(screen), shareParts(screen), Number(result?.match) || 0),
      },
    });
  });
  if (ended) screen.cleanups.push(ended);
  return hud;
}
