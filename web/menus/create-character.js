import { makeElement } from '../shell/dom.js';
import { page } from '../shell/page-state.js';
import { prefStore } from '../shell/pref-store.js';
import { mountScreen, screenCleanups } from '../shell/screens.js';
import { topBar } from '../shell/top-bar.js';
import { BARD_TRIAL_NOTE, DRUID_TRIAL_NOTE } from '../spells/index.js';
import { figure } from './character-card.js';
import { menuContext } from './menu-context.js';
import { spellBook } from './spell-book-data.js';
import {
  ARCH_MAGUS, BARD, DRUID, NAME_MAX, POINTS_PER_LEVEL, STAT_EFFECTS, STATS, STAT_MAX, TRIAL_TITLE, classOf,
  creatableClasses, lookOf, looksFor, maxHealth, maxLevelOf, nameRefusal, spellPoints, spellPointsText, statRulesFrom,
  statsWithEffect, validName,
} from './rules/index.js';
import { accountFlags, showStudy } from './study-screen.js';

/**
 * The creation form for one slot: name, class, look; Create sends it and shows the study.
 */

const TURN = 4096;
const TURN_MS = 420;
const TRIAL_NOTE_KEYS = { [DRUID]: 'druidTrialNote', [BARD]: 'bardTrialNote' };
const TRIAL_NOTES = { [DRUID]: DRUID_TRIAL_NOTE, [BARD]: BARD_TRIAL_NOTE };

/** The one line of a class card. @param {number} id @param {number} cap @param {any} rules */
export function classNumbers(id, cap, rules) {
  if (id === ARCH_MAGUS) {
    const top = STATS.map(() => STAT_MAX);
    return `Level ${cap}: health ${maxHealth(id, cap, top, rules)}, spell points ${spellPointsText(spellPoints(id, cap, top))}`;
  }
  const start = STATS.map(() => 80);
  return `Health ${maxHealth(id, 1, start, rules)}, spell points ${spellPointsText(spellPoints(id, 1, start))} at level 1`;
}

/** The stats hint of a class. @param {number} id */
export function statsHint(id) {
  if (id === ARCH_MAGUS) return `An Arch Magus's stats are all ${STAT_MAX} (the most any stat can do) and it has 14 readied spell slots.`;
  const name = classOf(id)?.name ?? '';
  const withEffect = statsWithEffect(id);
  const without = STATS.filter((stat) => !withEffect.includes(stat));
  const listed = withEffect.map((stat) => `${stat} (${STAT_EFFECTS[/** @type {keyof typeof STAT_EFFECTS} */ (stat)]})`).join(', ');
  const rest = without.length > 0 ? `; ${without.join(', ')} ${without.length === 1 ? 'has' : 'have'} no effect for a ${name}.` : '.';
  return `Every stat starts at 80. Each level brings ${POINTS_PER_LEVEL} stat points to spend in the study. For a ${name}: ${listed}${rest} Hover a stat for its numbers.`;
}

/** @param {number} id @param {any} lists the spell lists, when loaded */
function listsLine(id, lists) {
  if (id === ARCH_MAGUS) return 'Spell lists: every list of the four classes and the GM lists (Godly Gifts, Death Law, the [Beta] lists...), researched to the end.';
  if (!lists) return 'Spell lists: …';
  return `Spell lists: ${lists.classLists(id).map((list) => lists.listName(list)).join(', ')}`;
}

/** A touch screen: the figure turns on a tap. */
const touchScreen = () => globalThis.matchMedia?.('(hover: none)').matches ?? false;

/** The large figure is twice the size in a window at least 1000 pixels tall and 700 wide. */
const bigFigure = () => globalThis.innerHeight >= 1000 && globalThis.innerWidth >= 700;

/** Shows a trial note once per browser (every time when storage fails). @param {number} id */
function trialNote(id) {
  const key = TRIAL_NOTE_KEYS[/** @type {keyof typeof TRIAL_NOTE_KEYS} */ (id)];
  if (!key || prefStore.get(key) === '1') return null;
  prefStore.set(key, '1');
  return TRIAL_NOTES[/** @type {keyof typeof TRIAL_NOTES} */ (id)];
}

/** @param {number} slot */
export function showCreateCharacter(slot) {
  const client = page.currentClient;
  if (!client) return;
  page.rerender = () => showCreateCharacter(slot);
  const account = accountFlags(client);
  const cap = maxLevelOf(client.maxLevel);
  const rules = statRulesFrom(client.statRules);
  const classes = creatableClasses(account);
  let chosen = classes[0];
  let look = lookOf(null, chosen).id;
  /** @type {any} */
  let spellLists = null;

  const name = makeElement('input.create-name', { name: 'name', maxlength: NAME_MAX, placeholder: '3-11 letters or digits, one _ allowed', autocomplete: 'off' });
  const message = makeElement('p.create-message.error', { role: 'alert', hidden: true });
  const note = makeElement('p.create-trial-note', { hidden: true });
  const lists = makeElement('p.create-lists');
  const hint = makeElement('p.create-hint');
  const looks = makeElement('div.look-picker', { role: 'radiogroup', 'aria-label': 'Appearance' });
  const preview = makeElement('div.look-preview');
  const cards = classes.map((id) => {
    const entry = /** @type {any} */ (classOf(id));
    const testerNote = id === ARCH_MAGUS && !account.isAdmin
      ? (account.isGodTester ? 'Arch Magus tester: you may have one Arch Magus.'
        : 'Arch Magus Arena event: you may have one Arch Magus. It plays only while an event runs (locked, kept, between events), only in Arch Magus arenas, and nothing it does counts.')
      : null;
    return makeElement('div.class-card', { role: 'radio', tabindex: -1, 'data-class': id, title: entry.trial ? TRIAL_TITLE : undefined, onclick: () => choose(id) },
      makeElement('span.class-icon', entry.short),
      makeElement('span.class-name', entry.name),
      entry.trial && makeElement('span.tag', 'Trial'),
      makeElement('span.class-about', entry.description),
      makeElement('span.class-numbers', classNumbers(id, cap, rules)),
      testerNote && makeElement('span.class-note', testerNote));
  });
  const group = makeElement('div.class-cards', { role: 'radiogroup', 'aria-label': 'Class' }, ...cards);
  group.addEventListener('keydown', (event) => {
    const at = classes.indexOf(chosen);
    if (event.key === 'ArrowRight' || event.key === 'ArrowDown') choose(classes[(at + 1) % classes.length], true);
    else if (event.key === 'ArrowLeft' || event.key === 'ArrowUp') choose(classes[(at - 1 + classes.length) % classes.length], true);
    else if (event.key === 'Enter' || event.key === ' ') choose(Number(/** @type {HTMLElement} */ (event.target).dataset.class ?? chosen));
    else return;
    event.preventDefault();
  });

  // The large figure turns round while the pointer is on it, or after a tap until the next.
  let angle = 0;
  /** @type {ReturnType<typeof setInterval> | null} */
  let turning = null;
  const drawPreview = () => {
    const shown = lookOf(look, chosen);
    preview.replaceChildren(figure({ class: chosen, model: look, name: '' }, { look: shown, figureTitle: shown.name }, { scale: bigFigure() ? 4 : 2, angle }));
  };
  const stopTurning = () => {
    if (turning !== null) clearInterval(turning);
    turning = null;
  };
  const startTurning = () => {
    if (turning !== null) return;
    turning = setInterval(() => {
      angle = (angle + TURN / 12) % TURN;
      drawPreview();
    }, TURN_MS);
  };
  preview.addEventListener('pointerenter', (event) => {
    if (/** @type {PointerEvent} */ (event).pointerType === 'mouse') startTurning();
  });
  preview.addEventListener('pointerleave', (event) => {
    if (/** @type {PointerEvent} */ (event).pointerType === 'mouse') stopTurning();
  });
  preview.addEventListener('click', () => (turning === null ? startTurning() : stopTurning()));

  const drawLooks = () => {
    looks.replaceChildren(...looksFor(account.isAdmin).map((entry) => makeElement('button.look-choice', {
      type: 'button', role: 'radio', 'aria-checked': String(entry.id === look), onclick: () => { look = entry.id; drawLooks(); },
    }, figure({ class: chosen, model: entry.id, name: entry.name }), entry.name)));
    drawPreview();
  };
  /** @param {number} id @param {boolean} [focus] */
  function choose(id, focus = false) {
    chosen = id;
    cards.forEach((card, i) => {
      const on = classes[i] === id;
      card.setAttribute('aria-checked', String(on));
      card.tabIndex = on ? 0 : -1;
      if (on && focus) card.focus();
    });
    const text = trialNote(id);
    note.hidden = !text;
    note.textContent = text ?? '';
    lists.textContent = listsLine(id, spellLists);
    hint.textContent = statsHint(id);
    drawLooks();
  }

  const create = makeElement('button.primary', { type: 'button' }, 'Create');
  const submit = async () => {
    const typed = name.value.trim();
    if (!validName(typed)) {
      message.hidden = false;
      message.textContent = nameRefusal();
      return;
    }
    create.disabled = true;
    message.hidden = true;
    try {
      await client.createCharacter(slot, typed, chosen, look);
      showStudy();
    } catch (error) {
      message.hidden = false;
      message.textContent = error instanceof Error ? error.message : String(error);
      create.disabled = false;
    }
  };
  create.addEventListener('click', submit);
  name.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') submit();
  });

  mountScreen(
    topBar({ place: 'New character', account: client.username ?? '', signOut: menuContext.signOut }),
    makeElement('div.create',
      makeElement('h2', `New character in slot ${slot + 1}`),
      makeElement('label.create-field', 'Name ', name),
      message,
      group,
      note,
      lists,
      hint,
      makeElement('h3', 'Appearance'),
      makeElement('p.create-look-hint', `How others see you in the arena. ${touchScreen() ? 'Tap' : 'Hover'} the figure to turn it round.`),
      makeElement('div.create-looks', looks, preview),
      makeElement('div.create-actions', create, makeElement('button', { type: 'button', onclick: () => showStudy() }, 'Cancel'))));
  screenCleanups.push(stopTurning);
  choose(chosen);
  name.focus();
  spellBook().then((loaded) => {
    spellLists = loaded;
    lists.textContent = listsLine(chosen, spellLists);
  }, () => {});
}
