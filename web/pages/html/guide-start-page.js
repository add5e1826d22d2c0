import { GUIDE_STEPS, MEDIA } from '../guide-start-steps.js';
import { pageTitle } from '../site.js';
import { richHtml, tableOfContents } from './guide-page.js';
import { documentText, tag } from './markup.js';
import { pageFoot, pageHead, topBar } from './page-frame.js';

/**
 * "guide-start.html": the getting-started steps with a switch between the two looks that
 * works without script: the radios stand before the page, and the style sheet hides the
 * blocks of the look that is not checked.
 * @typedef {import('../guide-start-steps.js').Picture} Picture
 */

/**
 * @param {Picture} picture
 * @param {'modern' | 'classic'} look
 */
function lookBlock(picture, look) {
  const src = `${MEDIA}${picture.file}`;
  const media = picture.clip
    ? tag('video', { src, controls: true, muted: true, playsinline: true, preload: 'none', width: 640, height: 360 })
    : tag('img', { src, alt: picture.caption, loading: 'lazy', width: 640, height: 360 });
  return tag('div', { class: `sg-look only-${look}` }, tag('figure', {}, media, tag('figcaption', {}, picture.caption)));
}

/** @param {import('../guide-start-steps.js').Step} step */
const stepSection = (step, index) => tag('section', { class: 'g-section sg-step', id: step.id },
  tag('h2', {}, tag('span', { class: 'sg-number' }, `${index + 1}`), ' ', step.title),
  step.texts.map((text) => tag('p', {}, richHtml(text))),
  step.keys && tag('ul', { class: 'sg-keys' }, step.keys.map(([keys, does]) => tag('li', {},
    keys.map((key) => [tag('kbd', {}, key), ' ']), does))),
  lookBlock(step.modern, 'modern'),
  lookBlock(step.classic, 'classic'));

export function guideStartPage() {
  return documentText(tag('html', { lang: 'en' },
    pageHead({
      title: pageTitle('Getting started'),
      description: 'Getting started with Corvantis: twelve short steps from the first sign-in to your first match, with pictures and clips.',
      path: '/getting-started',
      styleSheet: '/guides.css',
    }),
    tag('body', {},
      tag('input', { type: 'radio', name: 'sg-look', id: 'sg-modern', class: 'sg-radio', checked: true }),
      tag('input', { type: 'radio', name: 'sg-look', id: 'sg-classic', class: 'sg-radio' }),
      tag('div', { class: 'wn-page' },
        topBar(),
        tag('div', { class: 'sg-switch' },
          tag('span', {}, 'Showing:'),
          tag('label', { for: 'sg-modern' }, 'Modern'),
          tag('label', { for: 'sg-classic' }, 'Classic'),
          tag('span', { class: 'sg-hint' }, "Hybrid: Classic's menus, Modern's arena")),
        tag('main', {},
          tag('h1', {}, 'Getting started'),
          tag('details', { class: 'sg-overview' },
            tag('summary', {}, 'The whole first match in two minutes'),
            tag('video', { src: `${MEDIA}overview.mp4`, controls: true, preload: 'none', width: 960, height: 540 })),
          tableOfContents(GUIDE_STEPS),
          GUIDE_STEPS.map(stepSection)),
        pageFoot()))));
}
