import { byId } from './dom.js';

/**
 * The painting behind the Modern menus. The first load that fails turns it off for the rest
 * of the page's life; the menus then keep their plain background.
 */

/**
 * The painting for a window of this shape (the preload script chooses the same).
 * @param {number} width
 * @param {number} height
 */
export function paintingFile(width, height) {
  const ratio = width / Math.max(1, height);
  if (ratio >= 2) return '/art/login-bg-wide.webp';
  if (ratio <= 0.75) return '/art/login-bg-portrait.webp';
  return '/art/login-bg-desktop.webp';
}

/** @param {number} width */
export function titleFile(width) {
  return width <= 600 ? '/art/login-logo-sm.webp' : '/art/login-logo.webp';
}

let failed = false;
let requested = false;

function loadPainting() {
  requested = true;
  const url = paintingFile(globalThis.innerWidth, globalThis.innerHeight);
  const picture = new Image();
  picture.onload = () => {
    const holder = byId('login-bg');
    if (holder) holder.style.backgroundImage = `url("${url}")`;
    document.body.classList.add('login-art-ready');
  };
  picture.onerror = () => {
    failed = true;
    document.body.classList.remove('login-art', 'study-art');
  };
  picture.src = url;
}

/** @param {'login' | 'study' | 'tavern' | 'arena'} place */
export function setPlaceArt(place) {
  const body = document.body;
  const painted = place !== 'arena' && !failed;
  body.classList.toggle('login-art', painted);
  body.classList.toggle('study-art', painted && place === 'study');
  if (painted && !requested) loadPainting();
}
