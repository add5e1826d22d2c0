import { pageTitle } from '../site.js';
import { blockHtml, tableOfContents } from './guide-page.js';
import { documentText, tag } from './markup.js';
import { newTabLink, pageFoot, pageHead, topBar } from './page-frame.js';

/**
 * "how-to-play.html": the in-game guide as a page, with no script.
 * @param {readonly import('../guide-blocks.js').Section[]} sections
 */
export function howToPlayPage(sections) {
  return documentText(tag('html', { lang: 'en' },
    pageHead({
      title: pageTitle('How to play'),
      description: 'How to play Corvantis: the goal, the classes, spells, shrines and pools, match types, controls and tips for new players.',
      path: '/how-to-play',
      styleSheet: '/how-to-play.css',
    }),
    tag('body', {},
      tag('div', { class: 'wn-page' },
        topBar(),
        tag('main', {},
          tag('h1', {}, 'How to play Corvantis'),
          tag('p', { class: 'g-intro' },
            'Everything a new wizard needs in one page. New to the game? Follow ',
            newTabLink('/getting-started', 'Getting started'),
            ' step by step, and see what every spell does in the ',
            newTabLink('/classes', 'Class guide'),
            '.'),
          tableOfContents(sections),
          sections.map((section) => tag('section', { class: 'g-section', id: section.id },
            tag('h2', {}, section.title),
            section.blocks.map(blockHtml)))),
        pageFoot()))));
}
