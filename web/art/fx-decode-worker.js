// The "fx-decode" worker: decodes an atlas (and its glow mask), cuts every job's rectangle
// with its levels, and hands the frames' buffers back.
import { decodeAtlas } from './decode-atlas.js';
import { cutFrame, frameLevels } from './rgba-frame.js';

/**
 * @param {import('./decode-worker-client.js').AtlasBytes} atlas
 */
async function decodeChecked(atlas) {
  const decoded = await decodeAtlas(atlas.bytes, atlas.codec);
  if (decoded.width !== atlas.width || decoded.height !== atlas.height) throw new Error('decoded size differs');
  return decoded;
}

/** @param {import('./rgba-frame.js').RgbaFrame} frame @param {Transferable[]} into */
function buffersOf(frame, into) {
  into.push(frame.rgba.buffer, frame.inten.buffer, frame.top.buffer, frame.bottom.buffer);
  if (frame.emit) into.push(frame.emit.buffer);
  for (const level of frame.levels ?? []) buffersOf(level, into);
}

/** @param {{ id: number, req: import('./decode-worker-client.js').DecodeJob }} message */
async function answer({ id, req }) {
  if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return { reply: { id, lost: true }, transfer: [] };
  try {
    const [atlas, mask] = await Promise.all([decodeChecked(req.atlas), req.mask ? decodeChecked(req.mask) : undefined]);
    /** @type {Transferable[]} */
    const transfer = [];
    const frames = req.jobs.map((job) => {
      const frame = cutFrame(atlas, job.x, job.y, job.cw, job.ch, job.w, job.h, job.ox, job.oy, job.light, job.intensity, mask);
      frame.levels = frameLevels(frame, job.scale).slice(1);
      buffersOf(frame, transfer);
      return frame;
    });
    return { reply: { id, frames }, transfer };
  } catch (error) {
    return { reply: { id, error: error instanceof Error ? error.message : String(error) }, transfer: [] };
  }
}

globalThis.onmessage = async (event) => {
  const { reply, transfer } = await answer(event.data);
  globalThis.postMessage(reply, { transfer });
};
