import { gpuOffer } from './client-config.js';
import { pageStorage, readKey, writeKey } from './page-storage.js';
import { rendererSetting } from './renderer-setting.js';
import { probeWebGl2 } from './webgl-probe.js';

/**
 * Which renderer draws the Modern arena: the page address's "gl", the server's offer, the
 * player's setting and the WebGL2 probe, in that order, with a text that says why.
 *
 * @typedef {'url' | 'server' | 'chosen' | 'no-webgl2' | 'auto' | 'software'} DecisionCode
 * @typedef {{ gpu: boolean, force: boolean, choice: import('./renderer-setting.js').RendererChoice, why: string, code: DecisionCode }} Decision
 * @typedef {{ setting?: import('./renderer-setting.js').RendererChoice, offer?: import('./client-config.js').GpuOffer,
 *   probe?: import('./webgl-probe.js').ProbeResult, gl?: string | null, host?: string }} ChoiceInputs
 */

/** The public site: "?gl=" works there only for administrators. */
export const PUBLIC_SITE_DOMAIN = 'corvantis.net';
const HINT_KEY = 'cv.hint.hwaccel';
export const HARDWARE_HINT = 'Turn on hardware acceleration in your browser for smoother play.';

/** @param {string} host */
function onPublicSite(host) {
  const lower = host.toLowerCase();
  return lower === PUBLIC_SITE_DOMAIN || lower.endsWith(`.${PUBLIC_SITE_DOMAIN}`);
}

function pageAddress() {
  try {
    const location = globalThis.location;
    return { gl: new URLSearchParams(location?.search ?? '').get('gl'), host: location?.hostname ?? '' };
  } catch {
    return { gl: null, host: '' };
  }
}

/**
 * @param {boolean} isAdmin
 * @param {ChoiceInputs} [inputs] for tests; each missing one is the page's own
 * @returns {Decision}
 */
export function chooseRenderer(isAdmin, inputs = {}) {
  const choice = inputs.setting ?? rendererSetting();
  const offer = inputs.offer ?? gpuOffer();
  const address = pageAddress();
  const gl = 'gl' in inputs ? inputs.gl : address.gl;
  const host = inputs.host ?? address.host;
  /** @type {() => import('./webgl-probe.js').ProbeResult} */
  const probe = () => inputs.probe ?? probeWebGl2();
  const cpu = (why, code) => ({ gpu: false, force: false, choice, why, code });
  const gpu = (force, why, code) => ({ gpu: true, force, choice, why, code });

  if (gl === '0') return cpu("CPU: the page's ?gl=0", 'url');
  if ((gl === '1' || gl === 'force') && (isAdmin || !onPublicSite(host))) {
    const result = probe();
    const available = gl === 'force' ? result.any : result.hardware;
    if (available) return gpu(gl === 'force' || result.caveat === true, `GPU: the page's ?gl=${gl}`, 'url');
    return cpu(`CPU: ?gl=${gl} but ${result.reason ?? 'no WebGL2'}`, 'url');
  }
  if (offer !== 'everyone' && !isAdmin) return cpu('CPU: the GPU renderer is for administrators only for now', 'server');
  if (choice === 'cpu') return cpu('CPU: chosen in the settings', 'chosen');
  if (choice === 'gpu') {
    const result = probe();
    if (result.hardware) {
      const slow = result.caveat === true;
      return gpu(slow, `GPU: chosen in the settings${slow ? ' (a graphics chip the browser flags as slow)' : ''}`, 'chosen');
    }
    if (result.any) return gpu(true, 'GPU: chosen in the settings (on a software WebGL2: slow)', 'chosen');
    return cpu('CPU: GPU chosen, but this device has no WebGL2', 'no-webgl2');
  }
  if (offer === 'off') return cpu('Auto -> CPU: the server offers the GPU renderer to nobody', 'server');
  const result = probe();
  if (result.hardware) {
    const slow = result.caveat === true;
    const why = `Auto -> GPU: hardware WebGL2${slow ? ' (the browser flags it as slow; a graphics chip draws it)' : ''}${offer === 'admins' ? ' (admins for now)' : ''}`;
    return gpu(slow, why, 'auto');
  }
  return cpu(`Auto -> CPU: ${result.reason ?? 'no WebGL2'}`, result.any ? 'software' : 'no-webgl2');
}

/**
 * Whether to show the hardware-acceleration hint for a decision, once per browser profile
 * (a storage that cannot be read counts as shown). Answering true stores it as shown.
 * @param {Decision} decision
 * @param {import('./page-storage.js').StorageSource} [source]
 */
export function shouldHintHardwareAcceleration(decision, source = pageStorage) {
  if (decision.gpu || decision.code !== 'software' || decision.choice !== 'auto') return false;
  let stored;
  try {
    const storage = source();
    if (!storage) return false;
    stored = storage.getItem(HINT_KEY);
  } catch {
    return false;
  }
  if (stored === '1') return false;
  writeKey(source, HINT_KEY, '1');
  return readKey(source, HINT_KEY) === '1';
}
