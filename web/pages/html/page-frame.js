import { LIVE_SITE, PRODUCT } from '../site.js';
import { tag } from './markup.js';

/**
 * The frame every generated page shares: the head with its description, social card, icon and
 * style sheet, the top bar and the footer.
 */

/**
 * @param {{ title: string, description: string, path: string, styleSheet: string, extra?: import('./markup.js').Child[] }} head
 */
export function pageHead({ title, description, path, styleSheet, extra = [] }) {
  const address = `${LIVE_SITE}${path}`;
  return tag('head', {},
    tag('meta', { charset: 'utf-8' }),
    tag('meta', { name: 'viewport', content: 'width=device-width, initial-scale=1' }),
    tag('title', {}, title),
    tag('meta', { name: 'description', content: description }),
    tag('link', { rel: 'canonical', href: address }),
    tag('meta', { property: 'og:type', content: 'website' }),
    tag('meta', { property: 'og:site_name', content: PRODUCT }),
    tag('meta', { property: 'og:title', content: title }),
    tag('meta', { property: 'og:description', content: description }),
    tag('meta', { property: 'og:url', content: address }),
    tag('meta', { property: 'og:image', content: `${LIVE_SITE}/app-icon-512.png` }),
    tag('meta', { name: 'twitter:card', content: 'summary' }),
    tag('meta', { name: 'twitter:title', content: title }),
    tag('meta', { name: 'twitter:description', content: description }),
    tag('meta', { name: 'theme-color', content: '#0d1b2a' }),
    tag('link', { rel: 'icon', href: '/icon.png', type: 'image/png' }),
    extra,
    tag('link', { rel: 'stylesheet', href: styleSheet }));
}

export const topBar = () => tag('header', { class: 'wn-top' },
  tag('a', { class: 'wn-brand', href: '/' }, PRODUCT),
  tag('span', { class: 'wn-spacer' }),
  tag('a', { class: 'wn-play', href: '/' }, 'Play now'));

export const pageFoot = () => tag('footer', { class: 'wn-foot' },
  tag('a', { href: '/' }, 'Back to the game'));

/**
 * A link from a generated page that opens a new tab.
 * @param {string} href root-relative or an absolute web address
 * @param {...import('./markup.js').Child} children
 */
export const newTabLink = (href, ...children) => tag('a', { href, target: '_blank', rel: 'noopener' }, ...children);
