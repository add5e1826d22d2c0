import { u32 } from '../../gamefiles/le-bytes.js';

/**
 * A Classic art pack, "CCL1": magic, version 1, the index length n, n bytes of JSON index,
 * then the picture data that asset offsets count from. Every asset is checked on reading;
 * one that fails is skipped with its reason and the rest stay usable.
 *
 * @typedef {object} ArtAsset
 * @property {string} id
 * @property {string} kind
 * @property {number} nativeW
 * @property {number} nativeH
 * @property {number} width
 * @property {number} height
 * @property {number} offset
 * @property {number} length
 * @property {'webp' | 'png'} codec
 * @property {number[][]} [frames]
 * @property {string} [path]
 * @property {string} [image]
 * @property {number} [imageId]
 * @property {number} [grid]
 * @property {{ ids: string[], states: string[], frames: number[][], keyInArt?: boolean }[]} [controls]
 * @property {number} [nativeCrc]
 * @property {boolean} [crop]
 * @property {boolean} [unused]
 *
 * @typedef {object} ArtPack
 * @property {{ format: string, scale: number, parent?: string, assets: unknown[] }} index
 * @property {Uint8Array} data
 * @property {Map<string, ArtAsset>} byKey
 * @property {Map<string, ArtAsset>} byId
 * @property {Map<string, { asset: ArtAsset, control: { ids: string[], states: string[], frames: number[][], keyInArt?: boolean } }>} controls
 * @property {{ id: string, reason: string }[]} skipped
 */

const MAGIC = 'CCL1';
const SCALE = 4;
const CODECS = ['webp', 'png'];

/** @param {unknown} value */
function positiveInt(value) {
  return Number.isInteger(value) && /** @type {number} */ (value) > 0;
}

/** @param {unknown} value */
function natural(value) {
  return Number.isInteger(value) && /** @type {number} */ (value) >= 0;
}

/**
 * The asset's lookup key, or null for kinds looked up by id only.
 * @param {ArtAsset} asset
 */
export function assetKey(asset) {
  switch (asset.kind) {
    case 'texture': return `tex:${String(asset.path).toLowerCase()}`;
    case 'icon':
    case 'preview': return `${asset.kind}:${String(asset.image).toLowerCase()}${asset.imageId !== undefined ? `#${asset.imageId}` : ''}`;
    case 'map': return `map:${asset.grid}`;
    default: return `${asset.kind}:${asset.id}`;
  }
}

/**
 * Why an asset cannot be used, or null when it can.
 * @param {any} asset
 * @param {number} dataLength
 * @param {Record<string, { states: string[], size: [number, number] }>} knownControls
 * @returns {string | null}
 */
export function assetProblem(asset, dataLength, knownControls) {
  if (typeof asset?.id !== 'string' || asset.id === '') return 'no id';
  if (!positiveInt(asset.nativeW) || !positiveInt(asset.nativeH)) return 'no native size';
  if (asset.width !== asset.nativeW * SCALE || asset.height !== asset.nativeH * SCALE) {
    return `not ${SCALE}x its native ${asset.nativeW}x${asset.nativeH}`;
  }
  if (!natural(asset.offset) || !positiveInt(asset.length) || asset.offset + asset.length > dataLength) return 'image past the end';
  if (!CODECS.includes(asset.codec)) return `codec ${asset.codec}`;
  if (asset.frames !== undefined) {
    const inside = Array.isArray(asset.frames) && asset.frames.every((frame) => Array.isArray(frame) && frame.length === 4
      && frame.every(natural) && frame[0] + frame[2] <= asset.nativeW && frame[1] + frame[3] <= asset.nativeH);
    if (!inside) return 'a frame outside the image';
  }
  if (asset.kind === 'texture' && typeof asset.path !== 'string') return 'no path';
  if ((asset.kind === 'icon' || asset.kind === 'preview') && typeof asset.image !== 'string') return 'no image';
  if (asset.kind === 'map' && !Number.isInteger(asset.grid)) return 'no grid';
  if (asset.kind === 'ours') return controlsProblem(asset, knownControls);
  return null;
}

/**
 * @param {any} asset
 * @param {Record<string, { states: string[], size: [number, number] }>} knownControls
 */
function controlsProblem(asset, knownControls) {
  if (!Array.isArray(asset.controls) || asset.controls.length === 0) return 'no controls';
  for (const control of asset.controls) {
    if (!Array.isArray(control?.ids) || control.ids.length === 0 || control.ids.some((id) => typeof id !== 'string' || id === '')) {
      return 'a control with no id';
    }
    const unknown = control.ids.find((id) => !knownControls[id]);
    if (unknown !== undefined) return `unknown control ${unknown}`;
    const first = control.ids[0];
    if (!Array.isArray(control.states) || !Array.isArray(control.frames) || control.states.length !== control.frames.length) {
      return `${first}: one frame per state`;
    }
    for (const id of control.ids) {
      const missing = knownControls[id].states.find((state) => !control.states.includes(state));
      if (missing !== undefined) return `${id}: no ${missing} state`;
    }
    const [w, h] = knownControls[first].size;
    const bad = control.frames.some((frame) => !Array.isArray(frame) || frame.length !== 4 || !frame.every(natural)
      || frame[2] !== w || frame[3] !== h || frame[0] + frame[2] > asset.nativeW || frame[1] + frame[3] > asset.nativeH);
    if (bad) return `${first}: a frame not ${w}x${h} inside the image`;
  }
  return null;
}

/**
 * @param {Uint8Array} bytes
 * @param {Record<string, { states: string[], size: [number, number] }>} knownControls
 * @returns {ArtPack}
 */
export function readArtPack(bytes, knownControls) {
  if (bytes.length < 12 || String.fromCharCode(...bytes.subarray(0, 4)) !== MAGIC) throw new Error('not a Classic art pack');
  const version = u32(bytes, 4);
  if (version !== 1) throw new Error(`Classic art pack version ${version}`);
  const n = u32(bytes, 8);
  if (12 + n > bytes.length) throw new Error('Classic art pack: index past the end');
  let index;
  try {
    index = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(12, 12 + n)));
  } catch {
    throw new Error('Classic art pack: bad index');
  }
  if (index?.format !== MAGIC || index.scale !== SCALE || !Array.isArray(index.assets)) throw new Error('Classic art pack: bad index');
  const data = bytes.subarray(12 + n);
  /** @type {ArtPack} */
  const pack = { index, data, byKey: new Map(), byId: new Map(), controls: new Map(), skipped: [] };
  for (const asset of index.assets) {
    const problem = assetProblem(asset, data.length, knownControls);
    if (problem || pack.byId.has(asset.id)) {
      pack.skipped.push({ id: typeof asset?.id === 'string' ? asset.id : '', reason: problem ?? 'duplicate id' });
      continue;
    }
    pack.byId.set(asset.id, asset);
    pack.byKey.set(assetKey(asset), asset);
    if (asset.kind === 'ours') {
      for (const control of asset.controls) for (const id of control.ids) pack.controls.set(id, { asset, control });
    }
  }
  return pack;
}

/**
 * The decode level for a drawing scale: 1, 2 or 4.
 * @param {number} scale
 */
export function artLevel(scale) {
  if (!(scale > 1)) return 1;
  return scale <= 2 ? 2 : 4;
}
