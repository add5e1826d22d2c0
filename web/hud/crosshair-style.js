import { crosshairInk, crosshairScale, crosshairSetting } from './crosshair-setting.js';

/**
 * The crosshair setting on the page's style: "--cv-crosshair-colour" for a fixed colour, the
 * root's "data-crosshair" "team" for the team colour, and "--cv-crosshair-scale" for the
 * size in whole device pixels, kept current on a change of the setting, a resize and a change
 * of the device pixel ratio.
 * @param {{ root?: HTMLElement, setting?: import('./crosshair-setting.js').CrosshairSetting, view?: any }} [parts]
 * @returns {() => void} stops following
 */
export function installCrosshairStyle({ root = document.documentElement, setting = crosshairSetting, view = globalThis } = {}) {
  /** @type {MediaQueryList | null} */
  let ratioQuery = null;
  const apply = () => {
    const look = setting.get();
    const ink = crosshairInk(look, '');
    if (ink) root.style.setProperty('--cv-crosshair-colour', ink);
    else root.style.removeProperty('--cv-crosshair-colour');
    if (look.colour === 'team') root.dataset.crosshair = 'team';
    else delete root.dataset.crosshair;
    const ratio = view.devicePixelRatio || 1;
    root.style.setProperty('--cv-crosshair-scale', String(crosshairScale(look.size, ratio)));
    ratioQuery?.removeEventListener('change', apply);
    ratioQuery = view.matchMedia?.(`(resolution: ${ratio}dppx)`) ?? null;
    ratioQuery?.addEventListener('change', apply);
  };
  apply();
  const stop = setting.subscribe(apply);
  view.addEventListener?.('resize', apply);
  return () => {
    stop();
    view.removeEventListener?.('resize', apply);
    ratioQuery?.removeEventListener('change', apply);
  };
}
