export { ACTIONS, CHARACTER_MODELS, modelOfImage } from './character-models.js';
export { CharacterPack, readCharacterPack, CHARACTER_PACK_LIMIT } from './character-pack.js';
export { cutFrame, frameLevels } from './rgba-frame.js';
export { fetchPack } from './fetch-pack.js';
export { LookPack, readLookPack, LOOK_PACK_LIMIT } from './look-pack.js';
export { decodeAtlas } from './decode-atlas.js';
