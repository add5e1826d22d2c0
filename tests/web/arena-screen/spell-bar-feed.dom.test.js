// The spell bar's entries the arena feeds the heads-up display: costs by the list level at which
// the character meets each spell (a Bard spell's from the Bard table), and tips with the spell's
// description and, for Echo, its status line with Echo's own spell points.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { gameSpellFile } from '../../fixtures/spells/spell-file-builder.js';

let HudFeed;
let book;

before(async () => {
  installPage();
  ({ HudFeed } = await import('../../../web/arena-screen/hud-feed.js'));
  const { SpellLists } = await import('../../../web/spells/index.js');
  book = new SpellLists(gameSpellFile());
});

/** The spell bar of a character with these readied spells and a full bar of each. */
function barOf(character, slots, session = {}) {
  const feed = new HudFeed(/** @type {any} */ ({}), {
    session: {
      vitals: { dead: false, hp: 100, maxHp: 100, mana: 500000, maxMana: 4000, fatigue: 10000, maxFatigue: 10000 },
      progress: { level: character.level, spellLevel: character.level },
      ...session,
    },
    spellBook: book,
    slots: () => slots,
    selected: () => 0,
    select() {},
    lastCastAt: () => -Infinity,
    target: () => null,
    castBlock: () => null,
    quickness: () => 80,
    spellLevel: (spell) => book.spellLevel(spell, character),
    siteMeter: () => null,
    siteSummary: () => [[], [], null],
    listedImage: () => false,
  });
  return feed.slotsView(0);
}

const bard = { class: 6, level: 20, lists: [54, 55, 56], listLevels: [49, 49, 49] };
const cleric = { class: 3, level: 30, lists: [6, 11, 13, 20], listLevels: [49, 49, 49, 49] };

test('a Bard\'s spells cost the Bard table\'s points, and Echo\'s line says its own 4 spell points', () => {
  const [sharp, ballad, echo] = barOf(bard, [530, 537, 538], { echo: { on: false, charges: 1, cap: 2, next: 0 } });
  assert.deepEqual([sharp.sp, ballad.sp, echo.sp], [100, 800, 0]);
  assert.equal(echo.name, 'Echo (off)');
  assert.equal(echo.tip.split('\n').at(-1), 'Off (1 charge kept): cast to turn it on. Each echo costs 4 spell points.');
  assert.match(echo.tip, /^A toggle: cast it to turn it on or off/);
  assert.equal(sharp.tip, 'A fast, bright note: the Bard\'s basic attack.');
});

test('a Cleric\'s remade ranks: costs by their places and rules, tips with their texts', () => {
  const [mending, grand, heal] = barOf(cleric, [357, 372, 62]);
  assert.equal(mending.sp, 500, 'Mending Burst II pays position 5');
  assert.deepEqual([grand.sp, grand.fatigue], [4000, 10000], 'Grand Lifegiving takes a full bar of each');
  assert.match(mending.tip, /^Hurls a healing cross \(range 1536\): a teammate it hits is healed for 24-30, /);
  assert.match(grand.tip, /Known from character level 30\. Cost: all your spell points and all your fatigue \(a full bar of each\)\.$/);
  assert.equal(heal.tip, undefined, 'a spell without words has no tip');
  assert.equal(heal.sp, 500, 'Heal Other III at its list level 5');
});
