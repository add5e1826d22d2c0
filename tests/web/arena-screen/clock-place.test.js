// Where the private match's clock goes: below the lowest shown panel near the top.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clockTop } from '../../../web/arena-screen/clock-place.js';

const box = (top, bottom) => ({ top, bottom, height: bottom - top });

test('the clock sits 4 px below the lowest panel whose top lies within 140 px of the top', () => {
  for (const [name, rects, top] of [
    ['no panels', [], null],
    ['the event banners', [box(64, 120)], 124],
    ['the match panel and the banners below it', [box(8, 60), box(64, 150)], 154],
    ['a panel lower down is not counted', [box(8, 60), box(141, 200)], 64],
    ['a panel just within the zone', [box(140, 170)], 174],
    ['an empty banner box is not shown', [box(64, 64), box(8, 40)], 44],
  ]) assert.equal(clockTop(rects), top, name);
});
