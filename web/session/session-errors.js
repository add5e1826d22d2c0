/** The server refused the sign-in; `code` is its login error code. */
export class LoginFailed extends Error {
  /** @param {number} code */
  constructor(code) {
    super(loginErrorText(code));
    this.name = 'LoginFailed';
    this.code = code;
  }
}

/** The server said no to a request, in its own words. */
export class Refused extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'Refused';
  }
}

const LOGIN_ERRORS = new Map([
  [1, 'Wrong password (or the sign-in ticket expired).'],
  [2, 'Invalid account name (3-12 letters, digits or _).'],
  [3, 'The server is closed for maintenance. Try again later.'],
  [4, 'Unknown error.'],
  [5, 'This client is out of date - reload the page.'],
  [6, 'The login service is unavailable.'],
  [7, 'No such account.'],
  [8, 'The server is full.'],
  [9, 'No Corvantis access.'],
  [10, 'This account is banned.'],
  [11, 'Already logged in.'],
]);

/** @param {number} code */
export function loginErrorText(code) {
  return LOGIN_ERRORS.get(code) ?? `login error ${code}`;
}
