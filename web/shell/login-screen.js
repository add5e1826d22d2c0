import { makeElement } from './dom.js';
import { titleFile, setPlaceArt } from './login-art.js';
import { interfaceToggle } from './interface-toggle.js';
import { loginExtras } from './login-extras.js';
import { mountScreen } from './screens.js';
import { playMusic } from './page-audio.js';

const CREDITS = 'Corvantis is made by its players; the art and sound are those of your installed game.';
const FAN_NOTICE = 'A fan project, not affiliated with the makers of the original game.';

/** @type {HTMLElement | null} one title per page, so the picture is asked for once */
let title = null;

/**
 * The title picture in a box that has its size before the picture loads; the product name in
 * letters, in the same box, when the picture does not load.
 */
function titleBox() {
  if (title) return title;
  const picture = makeElement('img.login-title-picture', { src: titleFile(globalThis.innerWidth), alt: 'Corvantis', width: 360, height: 120 });
  const box = makeElement('div.login-title', picture);
  picture.addEventListener('error', () => picture.replaceWith(makeElement('h1.login-title-text', 'CORVANTIS')), { once: true });
  title = box;
  return box;
}

/**
 * A button that runs what another part registered, hidden while nothing is.
 * @param {string} label
 * @param {(() => void) | null} open
 */
function opener(label, open) {
  return makeElement('button.link', { type: 'button', hidden: !open, onclick: () => open?.() }, label);
}

function guideLinks() {
  return makeElement('nav.login-links', { 'aria-label': 'Guides' },
    loginExtras.guideButton?.() ?? opener('How to play', null),
    makeElement('a', { href: '/how-to-play' }, 'Read the guide as a page'),
    makeElement('a', { href: '/getting-started' }, 'Getting started'),
    makeElement('a', { href: '/classes' }, 'Class guide'));
}

/**
 * The sign-in screen: the panel with the title, the subtitle, the given content, the community
 * pill, the guides, the interface choice, "What's new", the quit button and the Hall of
 * Honours; under it the credits and the fan notice.
 * @param {string | Node} subtitle
 * @param {...Node | null} content
 */
export function showLoginScreen(subtitle, ...content) {
  playMusic('login');
  const panel = makeElement('section.panel.login', { 'aria-label': 'Sign in' },
    titleBox(),
    makeElement('div.muted.small.login-subtitle', subtitle),
    ...content,
    loginExtras.communityPill?.() ?? null,
    guideLinks(),
    interfaceToggle(),
    makeElement('div.login-links',
      loginExtras.whatsNewButton?.() ?? makeElement('a', { href: '/whats-new' }, "What's new"),
      loginExtras.quitButton?.() ?? null,
      opener('Hall of Honours', loginExtras.openHallOfHonours)));
  mountScreen(makeElement('div.center', makeElement('div.login-stack',
    panel,
    makeElement('div.login-notes.muted.small',
      makeElement('p.login-credits', CREDITS),
      makeElement('p.login-fan-notice', FAN_NOTICE)))));
  setPlaceArt('login');
  return panel;
}
