export { pcxGlyphTable, pcxInkRows, pcxTextWidth, pcxBandColours, pcxBandCount } from './pcx-font.js';
export { readBitmapFont, bitmapGlyphStrip } from './bitmap-font.js';
export { readSmoothPack, smoothFontKey } from './smooth-pack.js';
export { readableFit, readableSize } from './readable-fit.js';
export { fitText, ellipsizeText, wrapText } from './text-fit.js';
