import { guideButton, whatsNewButton } from '../pages/index.js';
import { makeElement } from './dom.js';
import { titleFile, setPlaceArt } from './login-art.js';
import { interfaceToggle } from './interface-toggle.js';
import { mountScreen } from './screens.js';

/** The title picture; the product name in letters when the picture does not load. */
function titlePicture() {
  const picture = makeElement('img.login-title', { src: titleFile(globalThis.innerWidth), alt: 'Corvantis', width: 360, height: 120 });
  picture.addEventListener('error', () => picture.replaceWith(makeElement('h1.login-title-text', 'CORVANTIS')), { once: true });
  return picture;
}

function guideLinks() {
  return makeElement('nav.login-links', { 'aria-label': 'Guides' },
    guideButton(),
    makeElement('a', { href: '/how-to-play' }, 'Read the guide as a page'),
    makeElement('a', { href: '/getting-started' }, 'Getting started'),
    makeElement('a', { href: '/classes' }, 'Class guide'));
}

/**
 * The sign-in screen: the panel with the title, the subtitle, the given content, the guides,
 * the interface choice and what's new.
 * @param {string | Node} subtitle
 * @param {...Node} content
 */
export function showLoginScreen(subtitle, ...content) {
  const panel = makeElement('section.panel.login', { 'aria-label': 'Sign in' },
    titlePicture(),
    makeElement('div.muted.small.login-subtitle', subtitle),
    ...content,
    guideLinks(),
    interfaceToggle(),
    makeElement('div.login-news', whatsNewButton()));
  mountScreen(makeElement('div.center', makeElement('div.login-stack', panel)));
  setPlaceArt('login');
  return panel;
}
