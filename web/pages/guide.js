import { bindings, keyPreset } from '../input/settings.js';
import { makeElement } from '../shell/dom.js';
import { guideSections } from './guide-content.js';
import { arenaTypes, gamepadRows, openControlsSettings } from './guide-sources.js';
import { blockNode } from './guide-view.js';
import { newTabLink } from './log-view.js';
import { overlaySlot } from './overlay.js';

/** The how-to-play guide over the page and the buttons that open it. */

const guide = overlaySlot();

/**
 * @param {import('./guide-blocks.js').Section} section
 * @param {HTMLElement | null} ending
 */
const sectionNode = (section, ending) => makeElement('section.g-section', { 'data-section': section.id },
  makeElement('h3', section.title),
  ...section.blocks.map(blockNode),
  ending);

/**
 * Opens the guide unless it is open, scrolled to `section` when a section has that id. The
 * controls follow the player's bindings as they are now.
 * @param {{ classic?: boolean, section?: string, onClose?: () => void }} [options]
 */
export function openGuide({ classic = false, section, onClose } = {}) {
  if (guide.isOpen()) return;
  const sections = guideSections({ bindings: bindings(), preset: keyPreset(), gamepadRows: gamepadRows(), arenaTypes: arenaTypes() });
  const closeButton = makeElement('button.g-close', { type: 'button' }, 'Close');
  const changeKeys = makeElement('button.g-change-keys', { type: 'button' }, 'Change keys, gamepad and touch...');
  const nodes = sections.map((entry) => sectionNode(entry, entry.id === 'controls' ? changeKeys : null));
  const chips = sections.map((entry, index) => makeElement('button.g-chip', {
    type: 'button',
    onclick: () => nodes[index].scrollIntoView({ behavior: 'smooth', block: 'start' }),
  }, entry.title));
  const panel = makeElement(classic ? 'div.panel.leaderboard.guide.classic' : 'div.panel.leaderboard.guide',
    { role: 'dialog', 'aria-modal': 'true', 'aria-label': 'How to play' },
    makeElement('div.g-head',
      makeElement('h2', 'How to play'),
      makeElement('nav.g-links',
        makeElement('a', { href: '/getting-started', target: '_blank', rel: 'noopener', title: 'Step by step, with pictures and short clips' }, 'Getting started'),
        makeElement('a', { href: '/classes', target: '_blank', rel: 'noopener', title: "Every class's spells: what each does, when you learn it, what it costs" }, 'Class guide'),
        newTabLink('/how-to-play', 'Open as a page')),
      closeButton),
    makeElement('nav.g-toc', { 'aria-label': 'Sections' }, ...chips),
    makeElement('div.g-body', ...nodes));
  const shown = guide.show({ panel, closeButton, classic, onClose });
  changeKeys.addEventListener('click', () => {
    shown.close();
    openControlsSettings({ classic });
  });
  nodes.find((node) => node.dataset.section === section)?.scrollIntoView({ block: 'start' });
}

/**
 * A button that opens the guide, in the Classic look while the page shows Classic menus.
 * @param {string} [kind] the element, link-styled button by default
 * @param {string} [label]
 */
export function guideButton(kind = 'button.link', label = 'How to play') {
  return makeElement(`${kind}.guide-btn`, {
    type: kind.startsWith('button') ? 'button' : undefined,
    title: 'How to play: the goal, classes, spells, shrines, controls and tips',
    onclick: (event) => {
      event.stopPropagation();
      openGuide({ classic: document.body.classList.contains('classic-ui') });
    },
  }, label);
}
