/**
 * The links and banners the server gives the Classic screens. A link of the server leaves the
 * page only when it is an absolute web address; any other link keeps its text and loses its
 * target. The banners come as the JSON of the session's "banners" message:
 *
 *   [{ "id": "spring", "name": "Spring cup", "where": "login", "parts": ["Sign up ", { "text": "here", "url": "https://..." }] }]
 *
 * (or the same list as `banners` of an object). `where` is "login" (the sign-in screen), "tavern"
 * (the tavern's news), "credits" (the credits' links) or "all" (the sign-in screen and the tavern).
 *
 * @typedef {{ text: string, url: string | null }} LinkRun
 * @typedef {'login' | 'tavern' | 'credits' | 'all'} BannerPlace
 * @typedef {{ id: string, name: string, where: BannerPlace, runs: LinkRun[] }} ServerBanner
 */

const PLACES = ['login', 'tavern', 'credits', 'all'];
const MAX_BANNERS = 8;
const MAX_RUNS = 12;
const MAX_TEXT = 200;
const MAX_URL = 500;

/** The address when it is an absolute http(s) link, else null. @param {unknown} url */
export function webLink(url) {
  if (typeof url !== 'string' || url.length > MAX_URL) return null;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'https:' || parsed.protocol === 'http:' ? parsed.href : null;
  } catch {
    return null;
  }
}

/** Only web links leave the page. @param {unknown} url */
export const isWebLink = (url) => webLink(url) !== null;

/** @param {unknown} value */
const shortText = (value) => (typeof value === 'string' ? value.slice(0, MAX_TEXT) : '');

/** @param {unknown} part @returns {LinkRun | null} */
function runOf(part) {
  if (typeof part === 'string') return part ? { text: shortText(part), url: null } : null;
  if (typeof part !== 'object' || part === null) return null;
  const record = /** @type {Record<string, unknown>} */ (part);
  const text = shortText(record.text);
  return text ? { text, url: webLink(record.url) } : null;
}

/**
 * The banners of the server's JSON that can be shown; anything malformed is left out.
 * @param {unknown} json
 * @returns {ServerBanner[]}
 */
export function serverBanners(json) {
  const list = Array.isArray(json) ? json : Array.isArray(/** @type {any} */ (json)?.banners) ? /** @type {any} */ (json).banners : [];
  /** @type {ServerBanner[]} */
  const banners = [];
  const seen = new Set();
  for (const entry of list) {
    if (banners.length >= MAX_BANNERS) break;
    if (typeof entry !== 'object' || entry === null) continue;
    const id = shortText(entry.id);
    if (!id || seen.has(id)) continue;
    const parts = Array.isArray(entry.parts) ? entry.parts : [];
    const runs = parts.slice(0, MAX_RUNS).map(runOf).filter((run) => run !== null);
    if (!runs.length) continue;
    seen.add(id);
    const where = PLACES.includes(entry.where) ? entry.where : 'all';
    banners.push({ id, name: shortText(entry.name) || id, where, runs: /** @type {LinkRun[]} */ (runs) });
  }
  return banners;
}

/**
 * The banners shown in one place: "all" shows on the sign-in screen and in the tavern.
 * @param {ServerBanner[]} banners @param {'login' | 'tavern'} place @param {ReadonlySet<string>} [closed]
 */
export function bannersFor(banners, place, closed = new Set()) {
  return banners.filter((banner) => (banner.where === place || banner.where === 'all') && !closed.has(banner.id));
}

/** The credits' links: the web links of the server's credits banners. @param {ServerBanner[]} banners */
export function creditLinks(banners) {
  return banners
    .filter((banner) => banner.where === 'credits')
    .flatMap((banner) => banner.runs)
    .filter((run) => run.url !== null)
    .map((run) => ({ text: run.text, url: /** @type {string} */ (run.url) }));
}
