// The effects list's pictures: which image of a spell an effect row shows, and the rows the
// heads-up feed hands the displays (the Classic one draws these pictures as its icons).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { effectPicture } from '../../../web/arena/index.js';
import { HudFeed } from '../../../web/arena-screen/hud-feed.js';

const LISTED = new Set([7, 45, 60]);
const listed = (image) => LISTED.has(image);

describe('an effect\'s picture', () => {
  const cases = [
    ['the overlay it lays on its wearer first', { overlay_imagenum: 45, imagenum: 7 }, 45],
    ['its own image without an overlay', { overlay_imagenum: 0, imagenum: 7 }, 7],
    ['its own image when the image list lacks the overlay', { overlay_imagenum: 46, imagenum: 60 }, 60],
    ['none when the list has neither', { overlay_imagenum: 46, imagenum: 8 }, undefined],
    ['none for a spell without images', { type: 4, effect: 5 }, undefined],
    ['no negative, fractional or text numbers', { overlay_imagenum: -45, imagenum: 7.5, effect_imagenum: 7 }, undefined],
    ['not the image of its impact or flight trail', { death_imagenum: 7, effect_imagenum: 45, leading_edge_imagenum: 60 }, undefined],
  ];
  for (const [what, record, image] of cases) {
    test(what, () => assert.equal(effectPicture(record, listed), image));
  }

  test('none without a record (a spell the spell file does not have)', () => {
    assert.equal(effectPicture(undefined, listed), undefined);
    assert.equal(effectPicture(null, () => true), undefined);
  });
});

test('the feed\'s effect rows carry their spell\'s picture, and a row without one has no image field', () => {
  const spells = new Map([
    [20, { name: 'Snaring Roots', rec: { overlay_imagenum: 45, imagenum: 0 } }],
    [21, { name: 'Haste', rec: { imagenum: 60 } }],
    [22, { name: 'Bless', rec: {} }],
  ]);
  const session = {
    now: () => 10_000,
    effects: [{ spellId: 20, remainingMs: 4000, at: 9_000 }, { spellId: 21, remainingMs: 1200 }, { spellId: 22, remainingMs: 0 }, { spellId: 99, remainingMs: 500 }],
  };
  const feed = new HudFeed(/** @type {any} */ ({}), /** @type {any} */ ({ session, spellBook: spells, listedImage: listed }));
  assert.deepEqual(feed.effectRows(0), [
    { name: 'Snaring Roots', remainingMs: 3000, image: 45 },
    { name: 'Haste', remainingMs: 1200, image: 60 },
    { name: 'Bless', remainingMs: 0 },
    { name: '#99', remainingMs: 500 },
  ]);
});
