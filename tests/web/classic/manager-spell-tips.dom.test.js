// The Classic character manager's spell tooltips on happy-dom, its drawing on a stand-in canvas:
// readied, known and research rows carry the spell's description under the page's current
// rules, folded for the retail fonts.
import assert from 'node:assert/strict';
import { afterEach, before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { gameSpellFile } from '../../fixtures/spells/spell-file-builder.js';

let ClassicManagerScreen;
let spells;
let book;

/** A drawing surface that takes every call and answers every read with another such surface. */
const anything = () => new Proxy(function () {}, { get: (_t, key) => (key === Symbol.toPrimitive ? () => 0 : anything()), apply: () => anything() });

before(async () => {
  const window = installPage();
  window.HTMLCanvasElement.prototype.getContext = () => anything();
  globalThis.ImageData = class {
    constructor(w, h) {
      this.width = w;
      this.height = h;
      this.data = new Uint8ClampedArray(Math.max(0, (w * h * 4) | 0));
    }
  };
  ({ ClassicManagerScreen } = await import('../../../web/classic/character/manager-screen.js'));
  spells = await import('../../../web/spells/index.js');
  book = new spells.SpellLists(gameSpellFile());
});

afterEach(() => spells.setMendingRules(spells.defaultMendingRules()));

/** The labelled regions of one drawing of the manager, by id. */
function labels(screen) {
  const regions = new Map();
  const stage = { region: (region) => regions.set(region.id, region.label), invalidate() {}, over: () => false, focusedId: () => null };
  screen.render(anything(), stage);
  return regions;
}

function managerOf(character) {
  const screen = new ClassicManagerScreen(anything(), { host: { client: () => ({ maxLevel: 50 }) } }, { character, slot: 0 });
  screen.book = book;
  return screen;
}

const cleric = {
  name: 'Mira', class: 3, level: 30, spellPicks: 0, statPoints: 0, spellKeys: [372, 357],
  lists: [6, 11, 13, 20, 0, 0, 0, 0, 0, 0], listLevels: [49, 49, 49, 49, 0, 0, 0, 0, 0, 0],
};

test('the readied and known spells tell their descriptions, and follow the mending rules', () => {
  const screen = managerOf(cleric);
  let shown = labels(screen);
  assert.match(shown.get('ready-0'), /^Raises a fallen teammate with 100% of their health, .* Cost: all your spell points and all your fatigue \(a full bar of each\)\.$/);
  assert.match(shown.get('known-357'), /^Hurls a healing cross \(range 1536\): /);
  assert.equal(shown.get('ready-2'), undefined, 'an empty slot has no tooltip');
  assert.equal(shown.get('known-62'), undefined, 'nor a spell without words');
  spells.setMendingRules(spells.mendingRulesFromWire({
    radius: 100, primaryPct: 100, burstPct: 75, edgePct: 50, maxTargets: 2, fatiguePct: 115, range: 0,
    range2: 1700, radius2: 140, range3: 0, radius3: 0, range4: 0, radius4: 0, range5: 0, radius5: 0,
  }));
  shown = labels(screen);
  assert.match(shown.get('known-357'), /^Hurls a healing cross \(range 1700\): .* healing up to 2 other hurt teammates within 140 /);
  assert.match(shown.get('ready-1'), /\(range 1700\)/);
});

test('the research rows tell theirs; a Bard\'s words come folded for the retail fonts', () => {
  const screen = managerOf(cleric);
  screen.tab = 'research';
  screen.list = 2;
  assert.equal(labels(screen).get('research-spell-366'), 'Raises a fallen teammate with 50% of their health, 10% of their spell points and 25% fatigue (range 160).');
  const bard = managerOf({ ...cleric, name: 'Lyr', class: 6, spellKeys: [540], lists: [54, 55, 56, 0, 0, 0, 0, 0, 0, 0], listLevels: [49, 49, 49, 0, 0, 0, 0, 0, 0, 0] });
  const crescendo = labels(bard).get('ready-0');
  assert.match(crescendo, /shown as Crescendo x2\./);
  assert.ok(![...crescendo].some((character) => character > '~'), 'nothing outside the fonts\' characters');
});
