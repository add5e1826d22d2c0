import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { labelSizes } from '../../../web/render/label-layout.js';
import { LabelPainter } from '../../../web/render/label-painter.js';
import { recordingCanvas } from './recording-canvas.js';

const plate = (text, extra = {}) => ({ text, color: '#fff', ...extra });
const at = (p, x, y, depth) => ({ plate: p, x, y, depth });
/** The names filled in their own colour, with where they were drawn. */
const names = (canvas) => canvas.calls.filter((call) => call.op === 'fillText' && call.fillStyle === '#fff' && call.font.startsWith('600'))
  .map((call) => ({ text: call.args[0], x: call.args[1], y: call.args[2] }));

describe('label painter', () => {
  test('sizes follow the overlay: 12 px times the ratio, between 11 and 16, times the text scale', () => {
    assert.equal(labelSizes(1, 1).S, 12);
    assert.equal(labelSizes(0.5, 1).S, 11);
    assert.equal(labelSizes(3, 1).S, 16);
    assert.equal(labelSizes(1, 1.5).S, 18);
    assert.deepEqual([labelSizes(1, 1).sub, labelSizes(1, 1).bar, labelSizes(1, 1).outline], [10, 3, 3]);
  });

  test('three labels at one spot stack upwards, nearest at the anchor; a fourth is dropped', () => {
    const canvas = recordingCanvas(960, 600);
    const painter = new LabelPainter(canvas);
    const labels = [at(plate('far'), 400, 300, 300), at(plate('near'), 400, 300, 100), at(plate('mid'), 400, 300, 200), at(plate('farthest'), 400, 300, 400)];
    assert.equal(painter.paint(labels, 4, 960, 600), 3);
    const row = labelSizes(1, 1).row;
    assert.deepEqual(names(canvas), [{ text: 'near', x: 400, y: 300 }, { text: 'mid', x: 400, y: 300 - row }, { text: 'far', x: 400, y: 300 - 2 * row }]);
  });

  test('a minor label never moves a major one, even when nearer', () => {
    const canvas = recordingCanvas(960, 600);
    const painter = new LabelPainter(canvas);
    painter.paint([at(plate('minor', { minor: true }), 500, 200, 10), at(plate('major'), 500, 200, 900)], 2, 960, 600);
    assert.deepEqual(names(canvas).map(({ text, y }) => [text, y]), [['major', 200], ['minor', 200 - labelSizes(1, 1).row]]);
  });

  test('labels in buffer pixels land scaled on the overlay; names are cut to 32 characters, second lines to 34', () => {
    const canvas = recordingCanvas(1920, 1200);
    const painter = new LabelPainter(canvas);
    const long = 'A'.repeat(40);
    painter.paint([at(plate(long, { sub: 'b'.repeat(40) }), 100, 100, 50)], 1, 960, 600);
    const [name] = names(canvas);
    assert.equal(name.text, 'A'.repeat(32));
    assert.equal(name.x, 200);
    const sub = canvas.calls.find((call) => call.op === 'fillText' && call.font.startsWith('italic') && call.alpha === 0.85);
    assert.equal(sub.args[0], 'b'.repeat(34));
  });

  test('outline, laurel, mark, bar and second line are each drawn as the plate says', () => {
    const canvas = recordingCanvas(960, 600);
    const painter = new LabelPainter(canvas, { shadow: '#000' });
    painter.paint([at(plate('Mage', { outline: '#222', laurel: '#fd0', mark: 'G', markColor: '#0f0', bar: 0.5, barColor: '#f00', sub: 'Level 9' }), 480, 300, 64)], 1, 960, 600);
    const ops = canvas.calls.map((call) => call.op);
    assert.ok(ops.includes('strokeText'), 'an outlined name is stroked');
    assert.ok(ops.includes('ellipse'), 'the laurel has leaves');
    const rects = canvas.calls.filter((call) => call.op === 'fillRect');
    assert.ok(rects.some((call) => call.fillStyle === '#0f0'), 'the mark square');
    const bar = rects.find((call) => call.fillStyle === '#f00');
    const frame = rects.find((call) => call.fillStyle === '#000' && call.args[2] === 30);
    assert.ok(frame, 'the bar frame is the name width clamped to 28..72 plus the border');
    assert.equal(bar.args[2], 14, 'half of 28 pixels');
    const mark = canvas.calls.find((call) => call.op === 'fillText' && call.args[0] === 'G');
    assert.equal(mark.fillStyle, '#000', 'the mark letter is in the shadow colour');
  });

  test('only the painted rectangles are cleared, and an overlay without labels is hidden once', () => {
    const canvas = recordingCanvas(960, 600);
    const painter = new LabelPainter(canvas);
    painter.paint([at(plate('one', { bar: 1 }), 100, 100, 10), at(plate('two'), 700, 400, 20)], 2, 960, 600);
    assert.equal(canvas.calls.some((call) => call.op === 'clearRect'), false);
    canvas.calls.length = 0;
    painter.paint([], 0, 960, 600);
    const cleared = canvas.calls.filter((call) => call.op === 'clearRect');
    assert.equal(cleared.length, 3, 'two names and a bar');
    for (const { args: [x, , w] } of cleared) assert.ok(w < 200 && x > 0, 'small rectangles, never the whole canvas');
    assert.equal(canvas.style.display, 'none');
    canvas.calls.length = 0;
    painter.paint([], 0, 960, 600);
    assert.deepEqual(canvas.calls, [], 'nothing cleared the second time');
    painter.paint([at(plate('back'), 100, 100, 10)], 1, 960, 600);
    assert.equal(canvas.style.display, '');
  });

  test('painting into the renderer\'s own canvas clears nothing', () => {
    const canvas = recordingCanvas(320, 200);
    const painter = new LabelPainter(canvas, { overlay: false });
    painter.paint([at(plate('x'), 10, 50, 10)], 1, 320, 200);
    painter.paint([at(plate('x'), 10, 50, 10)], 1, 320, 200);
    assert.equal(canvas.calls.some((call) => call.op === 'clearRect'), false);
  });
});
