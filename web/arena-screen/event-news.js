/**
 * What the arena does with its events' announcements: each notice becomes a toast (a warning
 * or good news), each sound plays with its fall-back, and a finale's call is a notice in the
 * Classic interface; in the Modern one it is a banner of 6000 ms (when banners are on) with
 * the finale's warning or start text as a warning notice.
 *
 * @typedef {import('../catalogue/event-announcer.js').Announcement} Announcement
 * @typedef {import('../hud/event-banner-texts.js').EventBanner} EventBanner
 * @typedef {{ text: string, kind: 'warn' | 'good' }} EventToast
 * @typedef {{ id: number, fallback?: number }} EventSound
 * @typedef {{ toasts: EventToast[], banners: EventBanner[], sounds: EventSound[] }} EventNewsItems
 */

const FINALE_LIFE_MS = 6000;

/**
 * @param {readonly Announcement[]} announcements
 * @param {{ classic: boolean, banners: boolean }} shown whether the Classic display runs, whether event banners are on
 * @returns {EventNewsItems}
 */
export function eventNews(announcements, { classic, banners }) {
  /** @type {EventNewsItems} */
  const news = { toasts: [], banners: [], sounds: [] };
  for (const item of announcements) {
    if (item.kind === 'notice') {
      news.toasts.push({ text: item.text, kind: item.tone === 'warning' ? 'warn' : 'good' });
    } else if (item.kind === 'sound') {
      news.sounds.push(item.fallback === undefined ? { id: item.id } : { id: item.id, fallback: item.fallback });
    } else if (classic) {
      news.toasts.push({ text: item.text, kind: 'warn' });
    } else {
      if (banners) news.banners.push({ text: item.text, team: 0, mine: false, finale: true, lifeMs: FINALE_LIFE_MS });
      news.toasts.push({ text: item.notice, kind: 'warn' });
    }
  }
  return news;
}
