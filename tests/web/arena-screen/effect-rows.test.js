// The effects list's rows: druid marks and companions by their own names and icons, the roots
// in one "Rooted" row first, one row per druid spell, and passing effects beside listed ones.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { prepareEffectRows } from '../../../web/arena-screen/effect-rows.js';

// Spell records as the patched spell file names them, with the images the image list has.
const SPELLS = new Map([
  [9, { name: 'Haste', rec: { imagenum: 60 } }],
  [403, { name: 'Snaring Roots', rec: { overlay_imagenum: 45 } }],
  [405, { name: 'Grove', rec: {} }],
  [406, { name: 'Spirit Companion', rec: {} }],
  [407, { name: 'Barkskin', rec: {} }],
  [408, { name: 'Barkskin', rec: { imagenum: 60 } }],
  [409, { name: 'Strangling Vines', rec: {} }],
  [410, { name: 'Strangling Vines', rec: {} }],
  [411, { name: 'Strangling Vines', rec: {} }],
  [412, { name: 'Living Wall', rec: {} }],
  [417, { name: 'Regrowth', rec: {} }],
  [418, { name: 'Regrowth', rec: {} }],
  [419, { name: 'Regrowth', rec: { imagenum: 7 } }],
  [422, { name: 'Entangling Earth', rec: { overlay_imagenum: 45 } }],
  [426, { name: 'Overgrowth', rec: {} }],
  [429, { name: 'Spirit Wolf', rec: {} }],
  [434, { name: 'Summon Bear', rec: {} }],
  [440, { name: 'Binding Roots', rec: {} }],
  [442, { name: 'Sacred Grove', rec: {} }],
  [460, { name: 'Worldroot', rec: {} }],
  [462, { name: 'Heartwood Colossus', rec: {} }],
  [464, { name: 'Colossus Slam', rec: {} }],
]);
const LISTED = new Set([7, 45, 60]);
const facts = (extra = {}) => ({ spell: (id) => SPELLS.get(id), listedImage: (image) => LISTED.has(image), ...extra });
const on = (spellId, remainingMs) => ({ spellId, remainingMs });
const passing = (spellId, remainingMs) => ({ spellId, remainingMs, passing: true });

describe('effect rows', () => {
  const cases = [
    ['a plain effect keeps its name, time and picture', [on(9, 4000)], {}, [{ name: 'Haste', remainingMs: 4000, image: 60 }]],
    ['a spell the file lacks shows its number', [on(99, 500)], {}, [{ name: '#99', remainingMs: 500 }]],
    ['druid marks take their names and own icons',
      [on(405, 8000), on(426, 6000), on(442, 5000), on(412, 3000)], {},
      [{ name: 'Grove', remainingMs: 8000, own: 405 }, { name: 'Overgrowth', remainingMs: 6000, own: 426 },
        { name: 'Sacred Grove', remainingMs: 5000, own: 442 }, { name: 'Living Wall', remainingMs: 3000, own: 412 }]],
    ['a listed mark drops the passing Regrowth pulse and mote',
      [on(405, 8000), passing(418, 1000), passing(419, 1000), passing(9, 900)], {},
      [{ name: 'Grove', remainingMs: 8000, own: 405 }, { name: 'Haste', remainingMs: 900, image: 60 }]],
    ['without a mark the passing pulse shows',
      [passing(419, 1000)], {}, [{ name: 'Regrowth', remainingMs: 1000, image: 7 }]],
    ['the Regrowth mark is one row with its pulse, keeping the pulse\'s picture',
      [on(419, 9000), on(417, 4000)], {}, [{ name: 'Regrowth', remainingMs: 4000, image: 7, own: 417 }]],
    ['companions take their names and own icons',
      [on(406, 20000), on(434, 15000), on(462, 25000)], {},
      [{ name: 'Spirit Wolf', remainingMs: 20000, own: 406 }, { name: 'Spirit Bear', remainingMs: 15000, own: 434 },
        { name: 'Heartwood Colossus', remainingMs: 25000, own: 462 }]],
    ['a companion with known health shows it after its name and on its icon',
      [on(434, 15000)], { companionHp: 42.4 }, [{ name: 'Spirit Bear 42%', remainingMs: 15000, own: 434, hp: 42 }]],
    ['health outside 1 to 100 is not known',
      [on(406, 1000)], { companionHp: 0 }, [{ name: 'Spirit Wolf', remainingMs: 1000, own: 406 }]],
    ['a listed companion drops the passing Spirit Wolf',
      [on(406, 20000), passing(429, 1000)], {}, [{ name: 'Spirit Wolf', remainingMs: 20000, own: 406 }]],
    ['a passing Spirit Wolf shows without a companion',
      [passing(429, 1000)], {}, [{ name: 'Spirit Wolf', remainingMs: 1000 }]],
    ['a passing mark is not a mark yet',
      [passing(405, 1000), passing(419, 1000)], {},
      [{ name: 'Grove', remainingMs: 1000 }, { name: 'Regrowth', remainingMs: 1000, image: 7 }]],
    ['every root merges into one row first, with the longest time and its picture',
      [on(9, 4000), on(403, 1500), on(440, 3000), passing(460, 2500), on(464, 1000), on(422, 2000)], {},
      [{ name: 'Rooted', remainingMs: 3000 }, { name: 'Haste', remainingMs: 4000, image: 60 }]],
    ['a lone root is "Rooted" with its picture',
      [on(422, 2000)], {}, [{ name: 'Rooted', remainingMs: 2000, image: 45 }]],
    ['a sub-effect wins over its base spell and keeps the base\'s place',
      [on(407, 12000), on(9, 1000), on(408, 11000)], {},
      [{ name: 'Barkskin', remainingMs: 11000, image: 60 }, { name: 'Haste', remainingMs: 1000, image: 60 }]],
    ['between sub-effects the longer time left wins, then the higher id',
      [on(410, 3000), on(411, 3500), on(409, 9000)], {}, [{ name: 'Strangling Vines', remainingMs: 3500 }]],
    ['equal sub-effects keep the higher id',
      [on(411, 3000), on(410, 3000)], {}, [{ name: 'Strangling Vines', remainingMs: 3000 }]],
    ['a non-druid spell of the same name is its own row',
      [on(9, 1000), on(9, 2000)], {}, [{ name: 'Haste', remainingMs: 1000, image: 60 }, { name: 'Haste', remainingMs: 2000, image: 60 }]],
    ['no time left is never negative', [on(9, -50)], {}, [{ name: 'Haste', remainingMs: 0, image: 60 }]],
    ['nothing gives nothing', [], {}, []],
  ];
  for (const [what, effects, extra, rows] of cases) {
    test(what, () => assert.deepEqual(prepareEffectRows(effects, facts(extra)), rows));
  }
});
