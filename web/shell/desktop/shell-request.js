/**
 * Requests of the page to the shell. The desktop web view crashes on a Blob body (and on a
 * form holding one), so bodies go out as text or bytes: a Blob is read into an ArrayBuffer
 * first, and a form with a file in it is refused.
 */

/**
 * @param {unknown} body
 * @returns {Promise<BodyInit | null | undefined>}
 */
export async function shellBody(body) {
  if (body === undefined || body === null) return body;
  if (typeof body === 'string' || body instanceof ArrayBuffer || ArrayBuffer.isView(body)) return /** @type {BodyInit} */ (body);
  if (typeof URLSearchParams !== 'undefined' && body instanceof URLSearchParams) return body;
  if (typeof Blob !== 'undefined' && body instanceof Blob) return body.arrayBuffer();
  if (typeof FormData !== 'undefined' && body instanceof FormData) {
    for (const [, value] of body) {
      if (typeof value !== 'string') throw new TypeError('A form sent to the app may hold only text.');
    }
    return body;
  }
  throw new TypeError('A request to the app sends text or bytes only.');
}

/**
 * `fetch` on the page's own origin with a body the shell can take.
 * @param {string} path
 * @param {RequestInit & { body?: unknown }} [init]
 * @param {typeof fetch} [fetcher]
 */
export async function shellRequest(path, init = {}, fetcher = globalThis.fetch) {
  const body = await shellBody(init.body);
  return fetcher(path, { ...init, body });
}
