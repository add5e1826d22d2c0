import { pageRichArt } from '../art/rich-art.js';
import { richBodyFrames } from '../classic/rich-body-frames.js';
import { gameFiles } from '../gamefiles/index.js';

/**
 * The menus' richer art for the characters' bodies: the page's one richer art, which the arena
 * shares (the looks' art, and the experimental character sprites while "cv.art.chars" is
 * "enhanced"). Art that fails or is not there leaves the game's own sprites.
 */

/** @type {import('../classic/body-preview.js').BodyFrames | null} */
let frames = null;

/** @returns {import('../classic/rich-body-frames.js').BodyArtSource} */
export function menuBodyArt() {
  return pageRichArt().bodyArt();
}

/** The menus' body frames over the game's files, with whether the character sprites are on. */
export function menuBodyFrames() {
  const art = menuBodyArt();
  frames ??= richBodyFrames(gameFiles, art);
  return { frames, sprites: art.spritesOn() };
}
