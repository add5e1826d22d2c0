// The live server's desktop sign-in for end-to-end tests: the start page sends the browser
// back to the loopback port with a fresh code, the token exchange checks the verifier against
// the challenge of that code, tickets are given for live tokens and revocation ends a token.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';

export function s256(verifier) {
  return createHash('sha256').update(verifier, 'ascii').digest('base64url');
}

function readBody(request) {
  return new Promise((resolve) => {
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => resolve(body));
  });
}

function json(response, status, value) {
  response.writeHead(status, { 'Content-Type': 'application/json' });
  response.end(JSON.stringify(value));
}

export async function startFakeLiveServer({ name = 'Tester', expiresAt = 4102444800000 } = {}) {
  const challenges = new Map();
  const liveTokens = new Set();
  const live = {
    requests: [],
    goodExchanges: 0,
    badExchanges: 0,
    revoked: new Set(),
  };
  let codes = 0;
  let tokens = 0;
  let tickets = 0;

  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const body = await readBody(request);
    live.requests.push({ method: request.method, path: url.pathname, headers: request.headers, body });
    const bearer = (request.headers.authorization ?? '').replace(/^Bearer /, '');

    if (request.method === 'GET' && url.pathname === '/auth/desktop/start') {
      const code = `code-${++codes}`;
      challenges.set(code, url.searchParams.get('challenge'));
      response.writeHead(302, { Location: `http://127.0.0.1:${url.searchParams.get('port')}/captured?code=${code}` });
      response.end();
    } else if (request.method === 'POST' && url.pathname === '/auth/desktop/token') {
      let exchange = {};
      try { exchange = JSON.parse(body); } catch { /* refused below */ }
      const challenge = challenges.get(exchange.code);
      challenges.delete(exchange.code);
      if (challenge === undefined || typeof exchange.verifier !== 'string' || s256(exchange.verifier) !== challenge) {
        live.badExchanges += 1;
        json(response, 403, { error: 'bad verifier' });
        return;
      }
      live.goodExchanges += 1;
      const token = `session-${++tokens}`;
      liveTokens.add(token);
      json(response, 200, { token, expiresAt, name });
    } else if (request.method === 'POST' && url.pathname === '/auth/desktop/ws-ticket') {
      if (!liveTokens.has(bearer)) {
        json(response, 401, { error: 'unknown token' });
        return;
      }
      json(response, 200, { ticket: `wst-${++tickets}` });
    } else if (request.method === 'POST' && url.pathname === '/auth/desktop/revoke') {
      liveTokens.delete(bearer);
      live.revoked.add(bearer);
      json(response, 200, { ok: true });
    } else {
      json(response, 404, { error: 'not found' });
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  live.origin = `http://127.0.0.1:${server.address().port}`;
  live.close = () => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  });
  return live;
}
