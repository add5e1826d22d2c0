import { SmoothFonts } from '../classic/kit/index.js';
import { smoothGlyphPack } from '../hud/index.js';

/**
 * The match countdown's glyphs: the "clibra13" HD font pack that the art's font manifest lists,
 * drawn from its 4× atlas; none (the system font) when the manifest or the pack cannot be had.
 * @param {{ fetch?: typeof fetch }} [options]
 * @returns {Promise<import('../hud/countdown-text.js').GlyphPack | null>}
 */
export async function countdownFontPack(options = {}) {
  const fonts = new SmoothFonts({ ...options, keys: ['clibra13'] });
  await fonts.load();
  const face = fonts.faces.get('clibra13');
  return face ? smoothGlyphPack(face, face.atlas4) : null;
}
