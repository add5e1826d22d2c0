import { cutTo, scrubSecrets, withoutQuery } from './report-text.js';

/**
 * Reports of the page's own uncaught errors to the live server: small, at most a few per page
 * load, spaced out, each message and source once.
 *
 * @typedef {object} ErrorReport
 * @property {'error' | 'unhandledrejection' | 'other'} kind
 * @property {string} message
 * @property {string} source
 * @property {string} stack
 * @property {string} build
 * @property {string} page
 * @property {string} [account]
 *
 * @typedef {(endpoint: string, body: string) => void} ReportSend
 */

export const REPORT_ENDPOINT = '/api/client-error';
export const LIMITS = Object.freeze({ message: 500, source: 300, stack: 2000, build: 64, page: 200, account: 64 });

/**
 * POST with keep-alive, so that a report survives the page closing; every failure is dropped.
 * The body is text: the desktop web view cannot take a Blob body.
 * @param {typeof fetch} [request]
 * @returns {ReportSend}
 */
export function postReport(request = (...args) => globalThis.fetch(...args)) {
  return (endpoint, body) => {
    try {
      request(endpoint, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body,
        keepalive: true,
        credentials: 'same-origin',
      }).catch(() => {});
    } catch {
      // No network at all: the report is lost.
    }
  };
}

/**
 * @param {{ message?: string, text?: string, source?: string, stack?: string, kind: ErrorReport['kind'] }} parts
 * @param {{ build: string, page: string, account: string | null | undefined }} context
 * @returns {ErrorReport}
 */
export function buildReport({ kind, message, source = '', stack = '' }, { build, page, account }) {
  /** @type {ErrorReport} */
  const report = {
    kind,
    message: cutTo(scrubSecrets(message || '(no message)'), LIMITS.message),
    source: cutTo(scrubSecrets(source), LIMITS.source),
    stack: cutTo(scrubSecrets(stack), LIMITS.stack),
    build: cutTo(build || 'dev', LIMITS.build),
    page: cutTo(withoutQuery(page), LIMITS.page),
  };
  if (account) report.account = cutTo(account, LIMITS.account);
  return report;
}

/** @param {ErrorEvent} event */
export function errorParts(event) {
  const message = event.message || event.error?.message || '';
  if (!message) return null;
  const source = event.filename ? `${withoutQuery(event.filename)}:${event.lineno || 0}:${event.colno || 0}` : '';
  const error = event.error;
  const stack = error !== null && typeof error === 'object' && typeof error.stack === 'string' ? error.stack : '';
  return { kind: /** @type {const} */ ('error'), message, source, stack };
}

/** @param {unknown} reason */
export function rejectionParts(reason) {
  if (reason !== null && typeof reason === 'object') {
    const { message, stack } = /** @type {{ message?: unknown, stack?: unknown }} */ (reason);
    return {
      kind: /** @type {const} */ ('unhandledrejection'),
      message: typeof message === 'string' && message ? message : String(reason),
      stack: typeof stack === 'string' ? stack : '',
    };
  }
  return { kind: /** @type {const} */ ('unhandledrejection'), message: String(reason ?? ''), stack: '' };
}

/**
 * @typedef {object} ReporterOptions
 * @property {string} build
 * @property {() => string | null | undefined} [account]
 * @property {string} [endpoint]
 * @property {number} [maxPerLoad]
 * @property {number} [minGapMs]
 * @property {ReportSend} [send]
 * @property {() => number} [now]
 * @property {Window} [target] the window whose errors are reported
 */

/** @param {ReporterOptions} options */
export function installErrorReporter({
  build,
  account = () => null,
  endpoint = REPORT_ENDPOINT,
  maxPerLoad = 10,
  minGapMs = 5000,
  send = postReport(),
  now = () => Date.now(),
  target = globalThis.window,
}) {
  let sent = 0;
  let lastAt = -Infinity;
  const seen = new Set();

  /** @param {ErrorReport} report */
  function report(report) {
    const key = `${report.message}|${report.source}`;
    const at = now();
    if (sent >= maxPerLoad || at - lastAt < minGapMs || seen.has(key)) return false;
    seen.add(key);
    sent += 1;
    lastAt = at;
    send(endpoint, JSON.stringify(report));
    return true;
  }

  const context = () => ({ build, page: target.location?.pathname ?? '/', account: account() });
  target.addEventListener('error', (event) => {
    const parts = errorParts(/** @type {ErrorEvent} */ (event));
    if (parts) report(buildReport(parts, context()));
  });
  target.addEventListener('unhandledrejection', (event) => {
    report(buildReport(rejectionParts(/** @type {PromiseRejectionEvent} */ (event).reason), context()));
  });
  return { report };
}
