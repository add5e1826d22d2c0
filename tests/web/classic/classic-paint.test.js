// What the Classic screens draw is only ever glyphs: every text goes through the folding
// before the kit sees it, links of the server leave the page only when they are web links.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ClassicPaint } from '../../../web/classic/screens/classic-paint.js';
import { isWebLink } from '../../../web/classic/screens/server-links.js';

/** A kit that notes every text it is asked to draw. */
function notingKit() {
  const drawn = [];
  const note = (text) => drawn.push(text);
  return {
    drawn,
    text: (ctx, text) => note(text), textCentred: (ctx, text) => note(text), textRight: (ctx, text) => note(text),
    outlined: (ctx, text) => note(text), measure: (text) => text.length * 6, lineHeight: () => 10,
    wrap: (text) => [text],
  };
}
const stage = { over: () => false, focusedId: () => null, region: () => {}, layout: { w: 640 } };
const ctx = { save() {}, restore() {}, fillRect() {}, strokeRect() {} };

describe('ClassicPaint', () => {
  test('server text is folded to the Classic glyphs in every way of drawing it', () => {
    const kit = notingKit();
    const paint = new ClassicPaint(kit, stage, ctx);
    const hostile = 'Ayla\u2019s <b>\u201cgg\u201d</b>\u0000\u202e\u{1f600}\u2026';
    paint.text(hostile, 0, 0, 0, 0);
    paint.centred(hostile, 0, 0, 0, 0);
    paint.right(hostile, 0, 0, 0, 0);
    paint.outlined(hostile, 0, 0);
    paint.wrapped(hostile, 0, 0, 0, 0, 100);
    paint.plate(hostile, 0, 0, 100);
    paint.link({ id: 'x', text: hostile, x: 0, y: 0, onClick: () => {} });
    assert.equal(kit.drawn.length, 7);
    for (const text of kit.drawn) assert.equal(text, 'Ayla\'s <b>"gg"</b>...');
  });
});

describe('isWebLink', () => {
  const cases = [
    ['https://example.net/news', true], ['http://example.net', true], ['javascript:alert(1)', false],
    ['file:///etc/passwd', false], ['data:text/html,hi', false], ['/relative', false], ['', false], [null, false],
  ];
  for (const [url, want] of cases) test(String(url), () => assert.equal(isWebLink(url), want));
});
