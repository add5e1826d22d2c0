/** Names and addresses the content pages share. */

export const PRODUCT = 'Corvantis';
/** The maker's site, named after the product in every page title. */
export const SITE_NAME = 'Tindermoss';
/** The live site, for the pages' canonical addresses and social cards. */
export const LIVE_SITE = 'https://play.corvantis.net';

/** @param {string} page what the page is, e.g. "How to play" */
export const pageTitle = (page) => `${page} — ${PRODUCT} | ${SITE_NAME}`;
