export { ImageDefs, imageDef, viewAt, frameAt, sectorFor, viewForSector12, cimPath } from './image-defs.js';
export { readCim, cimFrame, spriteFrame, MOST_FRAME_SIDE } from './cim.js';
export { ArtStore } from './art-store.js';
export { ColorTables, readCol, colEntry, colPalette, rgb565ToRgb, COL_SIZE } from './color-tables.js';
export { TextureSet } from './texture-set.js';
export { textureFrame, heightShift, MISSING_TEXTURE } from './texture-frame.js';
export { Translucency, TRA_SIZE } from './translucency.js';
export { buildWallTextures, wallFrameAt, wallSeeThrough } from './wall-textures.js';
