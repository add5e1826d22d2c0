import { crc32 } from '../../web/gamefiles/crc32.js';
import { print, printWidth, PALETTE, R } from './textures.js';
import { encodePng } from './png.js';
import { Indexed, enlarge, ramp, toRgba } from './raster.js';

/**
 * The generated HD art: 4-times pictures of a few textures (in cooler colours, so that HD
 * shows), and the interface's own controls drawn as plates with blue labels.
 */

const HD_PALETTE = (() => {
  const palette = PALETTE.slice();
  for (let i = 1; i < 255; i++) {
    const [r, g, b] = [palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]];
    const grey = (r + g + b) / 3;
    palette.set([Math.round(grey * 0.55 + r * 0.3), Math.round(grey * 0.6 + g * 0.35), Math.round(grey * 0.55 + b * 0.5)], i * 3);
  }
  return palette;
})();

/** @param {Indexed} picture @param {Uint8Array} palette */
function hdPicture(picture, palette) {
  return encodePng(enlarge(toRgba(picture, palette), picture.width, picture.height, 4), picture.width * 4, picture.height * 4);
}

/** @param {import('./textures.js').Texture} texture @param {string} id */
export function hdTexture(texture, id) {
  const { picture } = texture;
  return {
    id, kind: 'texture', path: texture.path, nativeW: picture.width, nativeH: picture.height, width: picture.width * 4, height: picture.height * 4,
    codec: 'png', nativeCrc: crc32(picture.indices), bytes: hdPicture(picture, HD_PALETTE),
  };
}

/** A light grey plate with a blue label, in one state. */
function plate(picture, x, y, w, h, label, state) {
  const light = state === 'hover' ? 19 : state === 'active' ? 21 : 16;
  picture.fill(x, y, w, h, () => ramp(R.stone, light));
  picture.bevel(x, y, w, h, ramp(R.stone, 22), ramp(R.stone, 8), 2);
  if (state === 'active') picture.fill(x + 4, y + h - 5, w - 8, 2, () => ramp(R.gold, 16));
  print(picture, label, x + Math.floor((w - printWidth(label)) / 2), y + Math.floor((h - 7) / 2), state === 'hover' ? ramp(R.stone, 2) : ramp(R.blue, 6));
}

/**
 * One picture of several controls, each state a row.
 * @param {string} id
 * @param {{ ids: string[], label: string, size: [number, number], states: string[] }[]} controls
 */
function oursAsset(id, controls) {
  const width = controls.reduce((sum, control) => sum + control.size[0], 0);
  const height = Math.max(...controls.map((control) => control.size[1] * control.states.length));
  const picture = new Indexed(width, height);
  let x = 0;
  const listed = controls.map(({ ids, label, size, states }) => {
    const frames = states.map((state, row) => {
      plate(picture, x, row * size[1], size[0], size[1], label, state);
      return [x, row * size[1], size[0], size[1]];
    });
    x += size[0];
    return { ids, states, frames };
  });
  return { id, kind: 'ours', nativeW: width, nativeH: height, width: width * 4, height: height * 4, codec: 'png', controls: listed, bytes: hdPicture(picture, PALETTE) };
}

/** A confirm dialog: the question, then the yes and no bands, each lit in its state. */
function dialogAsset() {
  const states = ['rest', 'top', 'bottom'];
  const picture = new Indexed(224, 300);
  states.forEach((state, row) => {
    const y = row * 100;
    picture.fill(0, y, 224, 100, () => ramp(R.stone, 15));
    picture.bevel(0, y, 224, 100, ramp(R.stone, 22), ramp(R.stone, 6), 3);
    print(picture, 'reset research?', 112 - printWidth('reset research?') / 2, y + 8, ramp(R.blue, 6));
    for (const [band, label] of [[0, 'reset research'], [1, 'cancel']]) {
      const lit = (band === 0 && state === 'top') || (band === 1 && state === 'bottom');
      picture.fill(12, y + 20 + band * 30 + 4, 200, 22, () => ramp(R.stone, lit ? 20 : 17));
      print(picture, label, 112 - printWidth(label) / 2, y + 20 + band * 30 + 11, lit ? ramp(R.stone, 2) : ramp(R.blue, 6));
    }
  });
  return {
    id: 'ours-dialogs', kind: 'ours', nativeW: 224, nativeH: 300, width: 896, height: 1200, codec: 'png',
    controls: [{ ids: ['confirm-reset', 'confirm-reset-research'], states, frames: states.map((_, row) => [0, row * 100, 224, 100]) }],
    bytes: hdPicture(picture, PALETTE),
  };
}

/**
 * The HD map of a grid: a green field with a light cross over a retail map of the given size,
 * for the map tab's checks (grid 9 is used by no other fixture).
 * @param {number} grid @param {number} nativeW @param {number} nativeH
 */
export function hdMap(grid, nativeW, nativeH) {
  const picture = new Indexed(nativeW, nativeH);
  picture.fill(0, 0, nativeW, nativeH, () => ramp(R.green, 12));
  picture.fill(0, nativeH >> 1, nativeW, 1, () => ramp(R.green, 22));
  picture.fill(nativeW >> 1, 0, 1, nativeH, () => ramp(R.green, 22));
  return { id: `map-grid${grid}`, kind: 'map', grid, nativeW, nativeH, width: nativeW * 4, height: nativeH * 4, codec: 'png', bytes: hdPicture(picture, PALETTE) };
}

export function hdControls() {
  const tab = ['rest', 'hover', 'active'];
  const button = ['rest', 'hover'];
  return [
    oursAsset('ours-tabs', [
      { ids: ['tavern-quests'], label: 'quests', size: [88, 28], states: tab },
      { ids: ['tavern-feats'], label: 'feats', size: [88, 28], states: tab },
      { ids: ['tavern-feedback'], label: 'feedback', size: [92, 28], states: tab },
    ]),
    oursAsset('ours-buttons', [
      { ids: ['tavern-hall'], label: 'hall', size: [64, 20], states: button },
      { ids: ['window-close'], label: 'close', size: [64, 20], states: button },
    ]),
    dialogAsset(),
  ];
}
